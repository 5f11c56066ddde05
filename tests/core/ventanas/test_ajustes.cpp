/*
 * Tests the program's settings file and the style applied to forms. SetUp and TearDown delete the
 * file at ArchivoIni::ruta(ArchivoIniPrograma), so every case begins with no file. grabar writes
 * one value, and leer reads one back with "<nada>" as its default.
 */
#include "AjustesPrograma.h"
#include "ArchivoIni.h"
#include "DialogosQt.h"
#include "Entorno.h"
#include "EstadoGlobal.h"

#include <QFile>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class Ajustes : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma)); }
    void TearDown() override { QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma)); }
    void grabar(const QString& s, const QString& k, const QString& v) { ArchivoIni::GrabarIni(ArchivoIniPrograma, s, k, v); }
    QString leer(const QString& s, const QString& k) { return ArchivoIni::LeerIni(ArchivoIniPrograma, s, k, "<nada>"); }
};

TEST_F(Ajustes, InicioYSalidaSinArchivoYConArchivo)
{
    EstadoInicio inicio;
    // Set to false first, so the test can see LeerIniInicio restore the default true when there is
    // no file.
    inicio.editarConsulta = false;
    LeerIniInicio(inicio);
    EXPECT_EQ(inicio.archivoErrores, plataforma::carpetaUsuario() + "TbErr.Log");
    EXPECT_TRUE(inicio.editarConsulta);
    EXPECT_FALSE(QFile::exists(ArchivoIni::ruta(ArchivoIniPrograma))); // reading writes nothing

    // The section is written once as "INICIO" and once as "Inicio", and read back under either
    // spelling: section names match regardless of case.
    grabar("INICIO", "ArchivoErrores", "/var/tmp/errores.log");
    grabar("Inicio", "EditarConsulta", "False");
    LeerIniInicio(inicio);
    EXPECT_EQ(inicio.archivoErrores, "/var/tmp/errores.log");
    EXPECT_FALSE(inicio.editarConsulta);
    // GrabarIniSalida writes both values back, and they read back unchanged under either spelling
    // of the section.
    GrabarIniSalida(inicio);
    EXPECT_EQ(leer("Inicio", "ArchivoErrores"), "/var/tmp/errores.log");
    EXPECT_EQ(leer("INICIO", "EditarConsulta"), "False");

    // A value that is not a Boolean leaves that step undone; the others still run.
    grabar("Inicio", "EditarConsulta", "tal vez");
    grabar("Inicio", "ArchivoErrores", "/var/tmp/otro.log");
    inicio.editarConsulta = true;
    LeerIniInicio(inicio);
    EXPECT_TRUE(inicio.editarConsulta);
    EXPECT_EQ(inicio.archivoErrores, "/var/tmp/otro.log");
}

TEST_F(Ajustes, EstiloDeFormulario)
{
    // The style travels on the main window.
    QWidget principal;
    plataforma::setVentanaPrincipal(&principal);
    QWidget w;
    auto* barra = new QToolBar(&w);
    barra->setObjectName("UtilTeb1");
    auto* boton = new QToolButton(barra);
    // The flat setting is kept on the main window. With false, AplicarEstiloFormulario turns
    // autoRaise off for the buttons of the toolbar named UtilTeb1 and sets its StyleBar property
    // to false.
    fijarBarrasPlanas(&principal, false);
    AplicarEstiloFormulario(&w);
    EXPECT_FALSE(w.windowIcon().isNull()); // the program's own icon
    EXPECT_FALSE(boton->autoRaise());
    EXPECT_EQ(barra->property("StyleBar").toBool(), false);
    fijarBarrasPlanas(&principal, true);
    AplicarEstiloFormulario(&w);
    EXPECT_TRUE(boton->autoRaise());
    plataforma::setVentanaPrincipal(nullptr);

    // An icon name with no resource leaves the window's own icon.
    grabar("Iconos", "IconoDelSistema", "NO_EXISTE");
    QWidget otra;
    AplicarEstiloFormulario(&otra);
    // Equal cache keys show that the icon is still the default one a new QWidget has.
    EXPECT_EQ(otra.windowIcon().cacheKey(), QWidget().windowIcon().cacheKey());
    // A null form must be accepted without throwing.
    AplicarEstiloFormulario(nullptr);
}

} // namespace
