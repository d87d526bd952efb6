#pragma once

#include <QIcon>
#include <functional>

class QPainter;
class QToolButton;
class QWidget;

namespace host {

// The pictures of the base screens' commands, drawn in one style.
enum class HostIcon
{
    Incluir,
    Alterar,
    Excluir,
    Procurar,
    Verificar,
    Confirmar,
    Cancelar,
    Imprimir,
    Filtrar,
    Salvar,
    Carregar,
    Fechar
};

QIcon hostIcon(HostIcon icon);

// A command picture in the style of hostIcon: draw paints it antialiased on a transparent ground
// of 24 pixels (also scaled to 48, for dense displays).
QIcon commandIcon(const std::function<void(QPainter &)> &draw);

// A 16-pixel picture that draw paints on a transparent ground (the small buttons inside edits,
// grids and navigators).
QIcon smallIcon(const std::function<void(QPainter &)> &draw);

// A flat command button of a dialog's button panel: picture and text, no focus of its own.
QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &text,
                               HostIcon icon);

} // namespace host
