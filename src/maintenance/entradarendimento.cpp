// The yield entries' handlers of the screen, handed over to the yield part (parterendimento).

#include "maintenance/Cli_krd00900.h"
#include "maintenance/parterendimento.h"

void TfrmTesteProd::chbPerdaClick()
{
    m_rendimento->perdaClicada();
}

void TfrmTesteProd::nedPorcenKeyPress(QChar &key)
{
    m_rendimento->tecla(nedPorcen, key);
}

void TfrmTesteProd::nedDiluidoKeyPress(QChar &key)
{
    m_rendimento->tecla(nedDiluido, key);
}

void TfrmTesteProd::nedPorcenKeyDown(int &, Qt::KeyboardModifiers)
{
    m_rendimento->teclaBaixa();
}

void TfrmTesteProd::nedDiluidoKeyDown(int &, Qt::KeyboardModifiers)
{
    m_rendimento->teclaBaixa();
}
