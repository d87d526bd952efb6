/*
 * Converts field values between the form the dataset stores and the texts, numbers, dates and
 * bytes that callers use. A field keeps no value itself: reads go through value() to the dataset,
 * and the setters convert first and end in store(). A null is an invalid QVariant; dates are
 * stored as a double counting days, with 0 as the empty date. What cannot be converted ends in
 * conversionError(), which throws. On top of this, text(), displayText() and setText() let a
 * screen's handlers replace the default texts.
 */
#include "host/dataset/field.h"

#include "host/base/editmask.h"
#include "host/dataset/dataset.h"
#include "host/dataset/dataseterror.h"
#include "wire/datetime.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace host {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("host::Field", text);
}

// Decimal comma and no thousands separator: 1234.5 is written "1234,5".
const QLocale &brazil()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

// 15 significant digits hide binary rounding: 0.1 + 0.2 gives "0,3".
QString formatNumber(double value)
{
    return brazil().toString(value, 'g', 15);
}

// "0,85", "1.234,5" and "0.85" all read; an empty text gives nothing.
std::optional<double> parseNumber(const QString &text, bool *ok)
{
    // An empty result with ok true means an empty text, with ok false an unreadable one; callers
    // store null for the first and throw for the second.
    QString t = text.trimmed();
    *ok = true;
    if (t.isEmpty())
        return std::nullopt;
    // Once there is a comma, dots are thousands separators and must go before the comma becomes
    // the decimal point: "1.234,5" turns into "1234.5". Without a comma a dot is the decimal
    // point, so "1.234" is a little over one.
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    const double value = t.toDouble(ok);
    if (!*ok || !std::isfinite(value)) {
        *ok = false;
        return std::nullopt;
    }
    return value;
}

QString formatDays(double days)
{
    const QDateTime moment = wire::dateTimeFromDays(days);
    if (!moment.isValid())
        return {};
    // A moment at midnight is shown as a date alone.
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// dd/MM/yyyy (also d/M/yy) with an optional hh:mm[:ss]; a text of blanks and separators (an
// unfilled date mask) is the empty date, 0.
std::optional<double> parseDays(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression blank(QStringLiteral("^[\\s/:.-]*$"));
    if (blank.match(t).hasMatch())
        return 0.0;
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/"
                       ".-](\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = pattern.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years run from 1950 to 2049: 49 is 2049 and 50 is 1950.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // The pattern checks digits only; a day such as 31/02 is refused here.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return wire::toDays(date);
    // Missing seconds are an empty capture, which toInt() turns into 0.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return std::nullopt;
    return wire::toDays(QDateTime(date, time));
}

// Upper and lower case are alike. An empty text and an unknown word both give nothing, so
// setAsString() tests for the empty text beforehand to store it as null.
std::optional<bool> parseBoolean(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    if (t == u"S" || t == u"SIM" || t == u"T" || t == u"TRUE" || t == u"1" || t == u"V" ||
        t == u"VERDADEIRO")
        return true;
    if (t == u"N" || t == u"NÃO" || t == u"NAO" || t == u"F" || t == u"FALSE" || t == u"0" ||
        t == u"FALSO")
        return false;
    return std::nullopt;
}

} // namespace

Field::Field(DataSet *dataSet, const wire::FieldSpec &definition, bool calculated)
    : m_dataSet(dataSet), m_name(definition.name), m_type(definition.type), m_size(definition.size),
      m_calculated(calculated)
{}

Field &Field::setDisplayLabel(const QString &label)
{
    m_label = label;
    return *this;
}

Field &Field::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

// A width that was set wins, then the size of a text field, then 10.
int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    if (m_type == wire::FieldType::String && m_size > 0)
        return m_size;
    return 10;
}

Field &Field::setDisplayWidth(int width)
{
    m_displayWidth = width;
    return *this;
}

Field &Field::setEditMask(const QString &mask)
{
    // Setting the same mask again sends no notice to the controls.
    if (mask == m_editMask)
        return *this;
    m_editMask = mask;
    // The controls showing the field take the new mask at once.
    if (m_dataSet)
        m_dataSet->notifyFieldDescription(this);
    return *this;
}

Field &Field::setTag(int tag)
{
    m_tag = tag;
    return *this;
}

Field &Field::setProviderFlags(ProviderFlags flags)
{
    m_providerFlags = flags;
    return *this;
}

Field &Field::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    return *this;
}

// ---- values

void Field::conversionError(const QString &text) const
{
    // Both paths throw, so callers need no return after it and getters may end with this call.
    if (m_type == wire::FieldType::Date)
        throw DataSetError(tr("'%1' não é uma data válida.").arg(text));
    throw DataSetError(tr("'%1' não é um valor válido para o campo '%2'.").arg(text, m_name));
}

// The setters reach the dataset only through here, with the value already in the stored type:
// QString, QByteArray, double, qlonglong or bool, or an invalid QVariant for null.
void Field::store(QVariant value)
{
    m_dataSet->writeValue(*this, std::move(value));
}

bool Field::isNull() const
{
    return !m_dataSet->readValue(*this).isValid();
}

QVariant Field::value() const
{
    return m_dataSet->readValue(*this);
}

void Field::clear()
{
    store(QVariant());
}

void Field::setValue(const QVariant &value)
{
    // A null that still carries a type is stored as a plain invalid QVariant, since the getters
    // test only isValid().
    if (!value.isValid() || value.isNull()) {
        clear();
        return;
    }
    const int id = value.typeId();
    // Text goes through setAsString() so that Brazilian forms are read: QVariant's own conversion
    // would not take "0,85".
    const bool isText = id == QMetaType::QString || id == QMetaType::QChar;
    switch (m_type) {
    case wire::FieldType::String:
        setAsString(value.toString());
        break;
    case wire::FieldType::Blob:
        setAsBytes(isText ? value.toString().toUtf8() : value.toByteArray());
        break;
    // A date field takes a QDate, a QDateTime, a text or a number of days.
    case wire::FieldType::Date:
        if (id == QMetaType::QDate)
            setAsDate(value.toDate());
        else if (id == QMetaType::QDateTime)
            setAsDateTime(wire::toDays(value.toDateTime()));
        else if (isText)
            setAsString(value.toString());
        else
            setAsDateTime(value.toDouble());
        break;
    case wire::FieldType::Float:
    case wire::FieldType::Integer:
    case wire::FieldType::Boolean:
        if (isText) {
            setAsString(value.toString());
        } else if (m_type == wire::FieldType::Float) {
            setAsFloat(value.toDouble());
        } else if (m_type == wire::FieldType::Integer) {
            bool ok = false;
            const qlonglong whole = value.toLongLong(&ok);
            // Checked because toLongLong() gives 0 on failure, which would pass for a real value.
            if (!ok)
                conversionError(value.toString());
            setAsInteger(whole);
        } else {
            setAsBoolean(value.toBool());
        }
        break;
    }
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    switch (m_type) {
    case wire::FieldType::String:
        return v.toString();
    case wire::FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        // The other types share their wording with the controls; false asks for the plain text,
        // without display extras.
        return defaultText(false);
    }
}

void Field::setAsString(const QString &text)
{
    switch (m_type) {
    case wire::FieldType::String:
        // A text that is too long is refused, not cut. The length counts UTF-16 units, and a size
        // of 0 sets no limit.
        if (m_size > 0 && text.size() > m_size)
            throw DataSetError(tr("O texto excede o tamanho do campo '%1' (%2 caracteres).")
                                   .arg(m_name)
                                   .arg(m_size));
        store(text);
        return;
    case wire::FieldType::Blob:
        store(text.toUtf8());
        return;
    case wire::FieldType::Date: {
        const std::optional<double> days = parseDays(text);
        if (!days)
            conversionError(text);
        // An unfilled mask parses as 0, which setAsDateTime() turns into null.
        setAsDateTime(*days);
        return;
    }
    case wire::FieldType::Float: {
        bool ok = false;
        const std::optional<double> number = parseNumber(text, &ok);
        if (!ok)
            conversionError(text);
        // An empty text clears the number rather than storing 0.
        store(number ? QVariant(*number) : QVariant());
        return;
    }
    case wire::FieldType::Integer: {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            clear();
            return;
        }
        bool ok = false;
        const qlonglong whole = t.toLongLong(&ok);
        if (!ok)
            conversionError(text);
        store(whole);
        return;
    }
    case wire::FieldType::Boolean: {
        if (text.trimmed().isEmpty()) {
            clear();
            return;
        }
        const std::optional<bool> flag = parseBoolean(text);
        if (!flag)
            conversionError(text);
        store(*flag);
        return;
    }
    }
}

// Null reads as 0, so only isNull() tells it from a stored zero. A text field is parsed on each
// read: "0,85" gives 0.85, an empty text 0, and any other unreadable text throws.
double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (m_type) {
    case wire::FieldType::Date:
    case wire::FieldType::Float:
    case wire::FieldType::Integer:
        return v.toDouble();
    case wire::FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case wire::FieldType::String: {
        bool ok = false;
        const std::optional<double> number = parseNumber(v.toString(), &ok);
        if (!ok)
            conversionError(v.toString());
        return number.value_or(0);
    }
    case wire::FieldType::Blob:
        break;
    }
    conversionError(asString());
}

void Field::setAsFloat(double value)
{
    switch (m_type) {
    case wire::FieldType::Float:
        // Infinity and NaN are refused before they reach the store.
        if (!std::isfinite(value))
            conversionError(QString::number(value));
        store(value);
        return;
    case wire::FieldType::Date:
        setAsDateTime(value);
        return;
    case wire::FieldType::Integer:
        if (!std::isfinite(value))
            conversionError(QString::number(value));
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
        // becomes -3.
        store(qlonglong(std::llround(value)));
        return;
    case wire::FieldType::Boolean:
        store(value != 0);
        return;
    case wire::FieldType::String:
        // Written with a decimal comma, which asFloat() reads back; the field's size limit applies
        // to the digits too.
        setAsString(formatNumber(value));
        return;
    case wire::FieldType::Blob:
        break;
    }
    conversionError(formatNumber(value));
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (m_type) {
    case wire::FieldType::Integer:
        return v.toLongLong();
    case wire::FieldType::Date:
    case wire::FieldType::Float:
        // Rounded, not cut off: 2.5 reads as 3.
        return qint64(std::llround(v.toDouble()));
    case wire::FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case wire::FieldType::String: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        // Stricter than asFloat(): a text such as "2,5" throws here instead of being rounded.
        const qint64 whole = t.toLongLong(&ok);
        if (!ok)
            conversionError(t);
        return whole;
    }
    case wire::FieldType::Blob:
        break;
    }
    conversionError(asString());
}

void Field::setAsInteger(qint64 value)
{
    switch (m_type) {
    case wire::FieldType::Integer:
        store(qlonglong(value));
        return;
    case wire::FieldType::Float:
    case wire::FieldType::Date:
        // For a date field this leads on to setAsDateTime(), so 0 clears the field.
        setAsFloat(double(value));
        return;
    case wire::FieldType::Boolean:
        store(value != 0);
        return;
    case wire::FieldType::String:
        setAsString(QString::number(value));
        return;
    case wire::FieldType::Blob:
        break;
    }
    conversionError(QString::number(value));
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    switch (m_type) {
    case wire::FieldType::Boolean:
        return v.toBool();
    case wire::FieldType::Integer:
    case wire::FieldType::Float:
    case wire::FieldType::Date:
        // Any number other than 0 is true.
        return v.toDouble() != 0;
    case wire::FieldType::String: {
        const std::optional<bool> flag = parseBoolean(v.toString());
        if (!flag)
            conversionError(v.toString());
        return *flag;
    }
    case wire::FieldType::Blob:
        break;
    }
    conversionError(asString());
}

void Field::setAsBoolean(bool value)
{
    switch (m_type) {
    case wire::FieldType::Boolean:
        store(value);
        return;
    case wire::FieldType::Integer:
        store(qlonglong(value ? 1 : 0));
        return;
    case wire::FieldType::Float:
        store(value ? 1.0 : 0.0);
        return;
    case wire::FieldType::String:
        // One letter fits the smallest text field, and parseBoolean() reads it back.
        setAsString(value ? QStringLiteral("S") : QStringLiteral("N"));
        return;
    // A date can be read as a boolean but not set from one.
    case wire::FieldType::Date:
    case wire::FieldType::Blob:
        break;
    }
    conversionError(value ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

double Field::asDateTime() const
{
    switch (m_type) {
    case wire::FieldType::Date:
    case wire::FieldType::Float:
    case wire::FieldType::Integer:
        return asFloat();
    case wire::FieldType::String: {
        // An empty text is the empty date.
        const QString text = asString();
        // A null text field arrives here as an empty text and gives 0; a text that is no date
        // throws.
        const std::optional<double> days = parseDays(text);
        if (!days)
            throw DataSetError(tr("'%1' não é uma data válida.").arg(text));
        return *days;
    }
    case wire::FieldType::Boolean:
    case wire::FieldType::Blob:
        break;
    }
    // A null boolean or blob still reads as the empty date; only a real value is refused.
    if (isNull())
        return 0;
    conversionError(asString());
}

void Field::setAsDateTime(double days)
{
    switch (m_type) {
    case wire::FieldType::Date:
        // The empty date is kept as null, and asDateTime() reads it back as 0. Infinity and NaN
        // also clear a date field, whereas a number field refuses them through setAsFloat().
        if (days == 0 || !std::isfinite(days))
            clear();
        else
            store(days);
        return;
    case wire::FieldType::Float:
    case wire::FieldType::Integer:
        setAsFloat(days);
        return;
    case wire::FieldType::String:
        // Zero becomes an empty text, which asDateTime() reads as 0 again.
        setAsString(days == 0 ? QString() : formatDays(days));
        return;
    case wire::FieldType::Boolean:
    case wire::FieldType::Blob:
        break;
    }
    conversionError(formatDays(days));
}

QDate Field::asDate() const
{
    return wire::dateFromDays(asDateTime());
}

// Shares the rules of setAsDateTime(): a date that converts to 0 days clears a date field.
void Field::setAsDate(const QDate &date)
{
    setAsDateTime(wire::toDays(date));
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    if (m_type == wire::FieldType::Blob)
        return v.toByteArray();
    // Fields other than blobs give the UTF-8 bytes of their text: 0.85 comes out as the bytes of
    // "0,85".
    return asString().toUtf8();
}

void Field::setAsBytes(const QByteArray &bytes)
{
    if (m_type == wire::FieldType::Blob)
        store(bytes);
    else
        setAsString(QString::fromUtf8(bytes));
}

// ---- text

QString Field::defaultText(bool display) const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    switch (m_type) {
    case wire::FieldType::String:
        // The mask shapes only what is displayed; an editor gets the stored text.
        if (display && !m_editMask.isEmpty())
            return EditMask(m_editMask).formatText(v.toString());
        return v.toString();
    case wire::FieldType::Date:
        return formatDays(v.toDouble());
    case wire::FieldType::Float:
        return formatNumber(v.toDouble());
    case wire::FieldType::Integer:
        return QString::number(v.toLongLong());
    case wire::FieldType::Boolean:
        // parseBoolean() accepts both Portuguese words, so the text can be typed back in.
        return v.toBool() ? tr("Sim") : tr("Não");
    case wire::FieldType::Blob:
        // A grid shows a placeholder for a blob; for editing, its bytes are read as UTF-8.
        return display ? QStringLiteral("(BLOB)") : QString::fromUtf8(v.toByteArray());
    }
    return {};
}

QString Field::text() const
{
    // The handler's answer replaces the default text entirely; false asks for the text to edit,
    // true for the one to display. A handler should read the field through asString() or value(),
    // since calling text() or displayText() would bring it back here without end. The const_cast
    // is there because handlers take a non-const Field.
    if (OnGetText)
        return OnGetText(const_cast<Field &>(*this), false);
    return defaultText(false);
}

QString Field::displayText() const
{
    if (OnGetText)
        return OnGetText(const_cast<Field &>(*this), true);
    return defaultText(true);
}

void Field::setText(const QString &text)
{
    // With a handler set nothing is stored here: the handler itself must write the value, for
    // example with setAsString().
    if (OnSetText)
        OnSetText(*this, text);
    else
        setAsString(text);
}

} // namespace host
