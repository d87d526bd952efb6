#pragma once

#include "wire/fieldtype.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace host {

class DataSet;

// Flags a provider would read to build its SQL; every field of this module has them cleared.
struct ProviderFlags
{
    bool inUpdate = false;
    bool inWhere = false;
    bool inKey = false;
    bool hidden = false;

    friend bool operator==(const ProviderFlags &, const ProviderFlags &) = default;
};

// One declared field of a DataSet: its description and the value of the record the dataset
// stands on (the edit buffer while editing). Created and owned by its DataSet.
//
// Values: null reads as the empty text, 0, false. A Date is a day count from 30/12/1899 (see
// wire/datetime.h) and 0 is the empty date: writing 0 empties the field. Writing needs the dataset
// in edit or insert state (a calculated field is written only by OnCalcFields).
class Field
{
public:
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    DataSet *dataSet() const { return m_dataSet; }
    const QString &fieldName() const { return m_name; }
    wire::FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    wire::FieldSpec definition() const { return {m_name, m_type, m_size}; }
    // Position in the dataset's field list.
    int index() const { return m_index; }
    bool isCalculated() const { return m_calculated; }

    // Display attributes; the setters return the field so that declarations chain them.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    Field &setDisplayLabel(const QString &label);
    bool isVisible() const { return m_visible; }
    Field &setVisible(bool visible);
    // Characters a grid column gives the field; by default its size (10 for dates and numbers).
    int displayWidth() const;
    Field &setDisplayWidth(int width);
    // In the form host::EditMask reads ("99999;0; "); empty for none. A change reaches the
    // dataset's data sources (DataSource::fieldDescriptionChanged).
    const QString &editMask() const { return m_editMask; }
    Field &setEditMask(const QString &mask);
    int tag() const { return m_tag; }
    Field &setTag(int tag);
    // Bit 0 of the tag: the key rules of the screens leave such a field alone.
    bool hasProtectionMark() const { return (m_tag & 1) != 0; }
    ProviderFlags providerFlags() const { return m_providerFlags; }
    Field &setProviderFlags(ProviderFlags flags);
    bool isReadOnly() const { return m_readOnly; }
    Field &setReadOnly(bool readOnly);

    bool isNull() const;
    // QString, QByteArray (Blob), double (Date, Float), qlonglong, bool; invalid when null.
    QVariant value() const;
    // Converts to the field's type; an invalid or null variant clears the field.
    void setValue(const QVariant &value);
    void clear();

    QString asString() const;
    void setAsString(const QString &text);
    double asFloat() const;
    void setAsFloat(double value);
    qint64 asInteger() const;
    void setAsInteger(qint64 value);
    bool asBoolean() const;
    void setAsBoolean(bool value);
    double asDateTime() const;
    void setAsDateTime(double days);
    QDate asDate() const;
    void setAsDate(const QDate &date);
    QByteArray asBytes() const;
    void setAsBytes(const QByteArray &bytes);

    // The text an editor shows while editing, and the text a list shows: OnGetText when set, else
    // defaultText. setText stores an edited text: OnSetText when set, else setAsString.
    QString text() const;
    QString displayText() const;
    void setText(const QString &text);
    // Dates as dd/MM/yyyy, numbers with the decimal comma, booleans "Sim"/"Não"; the display form
    // of a text with an edit mask is formatted by the mask, that of a blob is "(BLOB)".
    QString defaultText(bool display) const;

    // Handlers; a handler may throw (host::Abort) to refuse the change in progress.
    std::function<void(Field &)> OnChange;                       // after a value was written
    std::function<void(Field &)> OnValidate;                     // before; throwing restores
    std::function<QString(Field &, bool displayText)> OnGetText; // the text to show
    std::function<void(Field &, const QString &text)> OnSetText; // stores text itself

private:
    friend class DataSet;
    Field(DataSet *dataSet, const wire::FieldSpec &definition, bool calculated);

    void store(QVariant value);
    [[noreturn]] void conversionError(const QString &text) const;

    DataSet *m_dataSet;
    QString m_name;
    wire::FieldType m_type;
    int m_size;
    bool m_calculated;
    int m_index = -1;
    int m_slot = -1; // column of a data field, slot of a calculated one
    QString m_label;
    bool m_visible = true;
    int m_displayWidth = 0;
    QString m_editMask;
    int m_tag = 0;
    ProviderFlags m_providerFlags;
    bool m_readOnly = false;
};

} // namespace host
