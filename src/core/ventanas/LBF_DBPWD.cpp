/*
 * Builds the password dialog by hand: a label bound to a masked box, and OK and Cancel buttons
 * wired to the two handlers. The dialog is then centred on the primary screen. OK stores the typed
 * text in Password and only hides the dialog, so the object and its value outlive the click for
 * the caller to read. Cancel empties Password and ends the dialog as rejected. The file also
 * registers the dialog in the window registry under its object name.
 */
#include "LBF_DBPWD.h"

#include "Dialogos.h"
#include "RegistroVentanas.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vexa {

namespace {
// Entering the box selects its text, so that typing replaces it.
class CajaClave : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        selectAll();
    }
};
} // namespace

LBF_DBPWD::LBF_DBPWD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LBF_DBPWD"));
    lblLabels0 = new QLabel(this);
    lblLabels0->setObjectName(QStringLiteral("lblLabels_0"));
    txtPassword = new CajaClave(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // The buddy lets the label's '&' mnemonic (Alt+I) move focus into the password box.
    lblLabels0->setBuddy(txtPassword);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is triggered by Enter in the password box.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblLabels0);
    v->addWidget(txtPassword);
    v->addLayout(botones);
    resize(360, 130);

    // Form_Load
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // Centres with the size set by resize above: on a 1920x1080 screen at the origin the
        // dialog goes to (960-180, 540-65) = (780, 475).
        move(r.x() + r.width() / 2 - width() / 2, r.y() + r.height() / 2 - height() / 2);
    }
    setWindowTitle(QStringLiteral("Es necesaria una contraseña"));
    cmdOK->setText(QStringLiteral("&Aceptar"));
    cmdCancel->setText(QStringLiteral("&Cancelar"));
    lblLabels0->setText(QStringLiteral("&Introduzca la contraseña de la base de datos:"));
}

void LBF_DBPWD::cmdOK_Click()
{
    Password = txtPassword->text();
    hide(); // stays alive: the caller reads the password
}

void LBF_DBPWD::cmdCancel_Click()
{
    // Reset rather than set to an empty text, so the caller can tell a cancel (no value) from an
    // empty password.
    Password.reset();
    done(QDialog::Rejected);
    plataforma::dialogos().MsgBox(QStringLiteral("END"), plataforma::vbOKOnly, QString());
}

void registrarVentanasNucleo()
{
    // The factory ignores the context and options and returns a parentless dialog, so whoever gets
    // it from crearVentana owns it.
    registrarVentana(QStringLiteral("LBF_DBPWD"), [](ContextoEmpresa&, const OpcionesVentana&) -> QWidget* { return new LBF_DBPWD; });
}

} // namespace vexa
