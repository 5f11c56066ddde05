#pragma once
// Run-time error with a number and a description, the shape every procedure's
// error handling (and Utilidades::ManejaError) works with. The description is
// what the operator reads; a detail (the database engine's own text) goes to
// the error log only.
#include <QString>
#include <stdexcept>

namespace vexa {

class ErrorVexa : public std::runtime_error {
public:
    ErrorVexa(int numero, QString descripcion, QString detalle = QString())
        : std::runtime_error((detalle.isEmpty() ? descripcion : descripcion + u'\n' + detalle).toStdString()),
          numero_(numero), descripcion_(std::move(descripcion)), detalle_(std::move(detalle))
    {
    }
    int numero() const { return numero_; }
    // What the operator reads: the program's own text.
    const QString& descripcion() const { return descripcion_; }
    // What only the error log keeps (the database engine's own text, in its
    // language); empty when there is none.
    const QString& detalle() const { return detalle_; }

private:
    int numero_;
    QString descripcion_;
    QString detalle_;
};

// Number and description of any exception (std ones get number 5 or 0).
inline int numeroDeError(const std::exception& e)
{
    if (auto* v = dynamic_cast<const ErrorVexa*>(&e)) return v->numero();
    if (dynamic_cast<const std::invalid_argument*>(&e) || dynamic_cast<const std::out_of_range*>(&e)) return 5;
    return 0;
}
inline QString descripcionDeError(const std::exception& e)
{
    if (auto* v = dynamic_cast<const ErrorVexa*>(&e)) return v->descripcion();
    return QString::fromStdString(e.what());
}
inline QString detalleDeError(const std::exception& e)
{
    if (auto* v = dynamic_cast<const ErrorVexa*>(&e)) return v->detalle();
    return QString();
}
// The error as the log keeps it: the description, and the detail on the next line.
inline QString textoParaRegistro(const std::exception& e)
{
    const QString d = detalleDeError(e);
    return d.isEmpty() ? descripcionDeError(e) : descripcionDeError(e) + u'\n' + d;
}

} // namespace vexa
