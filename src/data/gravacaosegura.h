#pragma once

#include <QString>

namespace data {

// A file written beside its target under a temporary name and renamed over the target only once
// it is whole, so that a failed write never touches the file that was there. The failures come
// back as Portuguese reasons (empty when all went well); what is not concluded is removed.
class GravacaoSegura
{
public:
    explicit GravacaoSegura(QString destino);
    ~GravacaoSegura();
    GravacaoSegura(const GravacaoSegura &) = delete;
    GravacaoSegura &operator=(const GravacaoSegura &) = delete;

    // Checks that the target may be replaced and creates the temporary file.
    QString prepara();
    // Where to write while the work goes on.
    QString temporario() const { return m_temporario; }
    // Gives the file the target's permissions (those of a new file when there was none) and
    // renames it over the target.
    QString conclui();

private:
    QString m_destino;
    QString m_temporario;
};

// A system error number said in Portuguese.
QString motivoDoSistema(int erro);

} // namespace data
