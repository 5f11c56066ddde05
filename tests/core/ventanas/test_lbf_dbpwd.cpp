// The database password dialog: accept, cancel and the selection on entry.
#include "Dialogos.h"
#include "LBF_DBPWD.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::plataforma;

TEST(LBF_DBPWD, Textos)
{
    LBF_DBPWD d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Es necesaria una contraseña"));
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(d.lblLabels0->text(), QStringLiteral("&Introduzca la contraseña de la base de datos:"));
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
}

// Accepting stores the typed text, even when it is empty, and cancelling leaves Password unset.
// Either way the dialog hides. Only cancelling shows a message: "END", with an OK-only button.
TEST(LBF_DBPWD, AceptarYCancelar)
{
    struct Caso {
        const char* nombre;
        const char* escrito;
        bool acepta;
        std::optional<QString> clave;
        QStringList cajas;
    };
    const Caso casos[] = {
        {"vacía aceptada", "", true, QString(""), {}},
        {"escrita aceptada", "s3creta", true, QString("s3creta"), {}},
        {"cancelada", "s3creta", false, std::nullopt, {"END"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh script per case makes the shown texts belong to that case only.
        GuionDialogos guion;
        LBF_DBPWD d;
        d.show();
        d.txtPassword->setText(QString::fromLatin1(c.escrito));
        (c.acepta ? d.cmdOK : d.cmdCancel)->click();
        EXPECT_EQ(d.Password.has_value(), c.clave.has_value());
        if (c.clave) {
            EXPECT_EQ(*d.Password, *c.clave);
            // An empty accepted password is an empty but non-null QString, so it can be told apart
            // from one that was never set.
            EXPECT_FALSE(d.Password->isNull());
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(guion.textosMostrados(), c.cajas);
        if (!c.acepta) EXPECT_EQ(guion.mostrados[0].estilo, vbOKOnly);
    }
}

// Receiving focus selects the whole text, so typing replaces it.
TEST(LBF_DBPWD, EntrarEnLaCajaSeleccionaElTexto)
{
    LBF_DBPWD d;
    d.txtPassword->setText(QStringLiteral("abc"));
    // Clearing the selection first means any selection afterwards can only come from the focus
    // handling.
    d.txtPassword->deselect();
    QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
    // sendEvent delivers the focus event at once, without the window needing real focus.
    QApplication::sendEvent(d.txtPassword, &e);
    EXPECT_EQ(d.txtPassword->selectionStart(), 0);
    EXPECT_EQ(d.txtPassword->selectedText(), QStringLiteral("abc"));
}
