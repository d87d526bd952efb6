// Yield availability: the screen's handlers hand over to its part (partedisponibilidade).

#include "maintenance/Cli_krd00900.h"
#include "maintenance/partedisponibilidade.h"

void TfrmTesteProd::sbtDispolRendClick()
{
    m_disponibilidade->abre();
}

// The two menu commands go through marca and differ only in the pair they pass, a Conf_ key and
// the letter S or N.
void TfrmTesteProd::mnuDispClick()
{
    m_disponibilidade->marca(QStringLiteral("Conf_DispRend"), QStringLiteral("S"));
}

void TfrmTesteProd::mnuNaoDispClick()
{
    m_disponibilidade->marca(QStringLiteral("Conf_NDispRend"), QStringLiteral("N"));
}

// The bool argument is ignored: texto receives the field alone.
QString TfrmTesteProd::cdsTesteProdIDDISPRENDGetText(host::Field &field, bool)
{
    return m_disponibilidade->texto(field);
}
