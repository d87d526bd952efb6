#pragma once

class QAction;
class QMenu;
class QWidget;

// The pages the screen adds to the base's two ("Teste" and "Dados do Teste") and their items of
// the operation menu, for the parts that turn to them or lock them while a detail record is
// edited. The screen makes them (paginas, menus); each page's content is its part's.
struct PartePaginas
{
    QWidget *tshProduto = nullptr;
    QWidget *tshObservacao = nullptr;
    QWidget *tshRendimento = nullptr;
    QAction *mnuProduto = nullptr;
    QAction *mnuObservacao = nullptr;
    QMenu *mnuCriterio = nullptr;
};
