/*
 * Turns variants into the stored optional text and back, keeping a null distinct from an empty
 * text.
 */
#include "host/dataset/queryparam.h"

namespace host {

void QueryParam::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        clear();
    else
        m_value = value.toString();
}

QVariant QueryParam::boundValue() const
{
    return m_value ? QVariant(*m_value) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace host
