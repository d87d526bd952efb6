#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace host {

// The parameter list of a report query: each :P_NAME of its SQL text once, in order of first use,
// with the value the query binds. A value is a text, a date (day count from 30/12/1899, 0 the empty
// date, which binds NULL) or null.
class ReportParams
{
public:
    struct Param
    {
        QString name;
        QVariant value; // QString, QDate, or invalid for null
    };

    void add(const QString &name, const QVariant &value = {});

    // The names, as ExistParam searches them.
    QStringList names() const;
    bool contains(const QString &name) const;
    // Throws host::Error for a name the list does not hold.
    Param &ParamByName(const QString &name);
    const Param *find(const QString &name) const;

    void setAsString(const QString &name, const QString &text);
    void setAsDateTime(const QString &name, double days);

    const QList<Param> &params() const { return m_params; }

private:
    Param *findParam(const QString &name);

    QList<Param> m_params;
};

} // namespace host
