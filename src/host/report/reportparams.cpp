/*
 * Keeps the parameters of a report query in a list searched by name without regard to case. add
 * creates entries; the setters change only entries that exist.
 */
#include "host/report/reportparams.h"

#include "host/base/abort.h"
#include "wire/datetime.h"

namespace host {

// A name already held keeps its place and spelling and only takes the new value.
void ReportParams::add(const QString &name, const QVariant &value)
{
    if (Param *param = findParam(name))
        param->value = value;
    else
        m_params.append({name, value});
}

QStringList ReportParams::names() const
{
    QStringList list;
    for (const Param &param : m_params)
        list.append(param.name);
    return list;
}

bool ReportParams::contains(const QString &name) const
{
    return find(name) != nullptr;
}

// The pointer leads into m_params, so it must not be kept across an add of a new name.
ReportParams::Param *ReportParams::findParam(const QString &name)
{
    for (Param &param : m_params) {
        if (param.name.compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

const ReportParams::Param *ReportParams::find(const QString &name) const
{
    return const_cast<ReportParams *>(this)->findParam(name);
}

ReportParams::Param &ReportParams::ParamByName(const QString &name)
{
    if (Param *param = findParam(name))
        return *param;
    throw Error(QStringLiteral("O parâmetro '%1' não existe na consulta do relatório.").arg(name));
}

void ReportParams::setAsString(const QString &name, const QString &text)
{
    ParamByName(name).value = text;
}

void ReportParams::setAsDateTime(const QString &name, double days)
{
    const QDate date = wire::dateFromDays(days);
    // A day count that gives no valid date is stored as null.
    ParamByName(name).value = date.isValid() ? QVariant(date) : QVariant();
}

} // namespace host
