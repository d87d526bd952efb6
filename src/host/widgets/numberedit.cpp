/*
 * Keeps a decimal number as text with a comma, and turns it into a double only when asked. Keys
 * pass OnKeyDown, then OnKeyPress, then the validator; numbers set by code go through format and
 * setText, which the validator does not filter. The text is the only store, so a value read back
 * has no more decimals than are shown.
 */
#include "host/widgets/numberedit.h"

#include "host/base/abort.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <cmath>

namespace host {

TNumberEdit::TNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    connect(this, &QLineEdit::textChanged, this, &TNumberEdit::changed);
}

// The number is read back from the text and written again: going from 2 decimals to 0 turns
// "15,75" into "16", and going back gives "16,00". A negative count is taken as 0.
void TNumberEdit::setDecimals(int decimals)
{
    m_decimals = qMax(0, decimals);
    updateValidator();
    if (!isBlank())
        SetNumber(GetNumber());
}

void TNumberEdit::updateValidator()
{
    // A sign, digits and, with decimals, one comma followed by at most that many digits. Partial
    // forms ("-", ",") are allowed while typing and are worth 0.
    const QString pattern = m_decimals > 0 ? QStringLiteral("-?\\d*(,\\d{0,%1})?").arg(m_decimals)
                                           : QStringLiteral("-?\\d*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QString TNumberEdit::format(double value) const
{
    if (value == 0)
        value = 0; // no "-0,00"
    QString text = QString::number(value, 'f', m_decimals);
    // A small negative can round to zero: -0.001 with 2 decimals gives "-0.00", which loses its
    // sign and ends as "0,00".
    if (text.startsWith(u'-') && text.mid(1).toDouble() == 0)
        text.remove(0, 1);
    return text.replace(u'.', u',');
}

bool TNumberEdit::isBlank() const
{
    return text().trimmed().isEmpty();
}

double TNumberEdit::GetNumber() const
{
    QString t = text().trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Partial text such as "-" fails to convert and gives 0; "5," still reads as 5.
    return ok && std::isfinite(value) ? value : 0;
}

void TNumberEdit::SetNumber(double value)
{
    setText(format(value));
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown) {
        // Only a key set to 0 has an effect; another value put there by the hook is not used.
        if (!guarded([&] { OnKeyDown(key, event->modifiers()); }) || key == 0) {
            event->accept();
            return;
        }
    }
    const QString typed = event->text();
    const bool character =
        !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\b' || typed.at(0) == u'\r');
    if (!character || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar c = typed.at(0);
    if (OnKeyPress) {
        if (!guarded([&] { OnKeyPress(c); }) || c.isNull()) {
            event->accept();
            return;
        }
    }
    if (c == u'.')
        c = u',';
    if (c == typed.at(0) && c != u',') {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A character the hook or the comma rule replaced: typed as that one, through the validator.
    QKeyEvent replaced(event->type(), event->key() == Qt::Key_Period ? Qt::Key_Comma : event->key(),
                       event->modifiers(), QString(c));
    QLineEdit::keyPressEvent(&replaced);
    // The line edit answered on the temporary event, so its answer is carried back to the real
    // one.
    event->setAccepted(replaced.isAccepted());
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
{
    // Done before the line edit's own focus-out handling, so slots run from there read the
    // finished text, "15,00" for a typed "15".
    if (!isBlank() && text() != format(GetNumber()))
        SetNumber(GetNumber());
    QLineEdit::focusOutEvent(event);
}

} // namespace host
