#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace host {

// A text parameter of a query. A cleared parameter is null and binds SQL NULL (the lookups read
// a null code as "every row").
class QueryParam
{
public:
    explicit QueryParam(const QString &name) : m_name(name) {}

    const QString &name() const { return m_name; }
    bool isNull() const { return !m_value.has_value(); }
    QString asString() const { return m_value.value_or(QString()); }
    void setAsString(const QString &text) { m_value = text; }
    // Text, or null for an invalid or null variant.
    void setValue(const QVariant &value);
    void clear() { m_value.reset(); }
    // What binds: the text, or a null text.
    QVariant boundValue() const;

private:
    QString m_name;
    std::optional<QString> m_value;
};

} // namespace host
