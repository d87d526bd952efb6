/*
 * Derives the date from the masked text each time it is asked for: parsed() reads the three
 * groups, and the validity test, the day count and the weekday name all rest on it, so no date is
 * kept that could drift from the text. A changed value reaches textChangedHere(), which recolours
 * the text and emits dateChanged when the day count differs from the last one. Typing and calendar
 * picks both end in dateEditedByUser(), and leaving the edit in exitCheck(), the two hooks the
 * data-bound edit overrides.
 */
#include "host/widgets/dateeditplus.h"

#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/hosticons.h"
#include "wire/datetime.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace host {

namespace {

// text() has to carry the slashes, since exitCheck() compares it with a dd/MM/yyyy string.
const QString dateMask = QStringLiteral("99/99/9999;1; ");

QIcon calendarIcon()
{
    return smallIcon([&](QPainter &p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 12);
        p.fillRect(2, 3, 12, 3, QColor(190, 40, 40));
        p.setPen(QColor(90, 90, 90));
        for (int y = 8; y <= 12; y += 2) {
            for (int x = 3; x <= 12; x += 3)
                p.drawPoint(x, y);
        }
    });
}

// Digits of a group of the shown text, blanks left out; nullopt when something else is there.
std::optional<int> groupValue(const QString &group, int *digits)
{
    // "1 " gives 1 with one digit and an all-blank group gives 0 with none; the digit count is how
    // parsed() tells a blank group from a typed zero.
    int value = 0;
    *digits = 0;
    for (const QChar c : group) {
        if (c == u' ')
            continue;
        if (!c.isDigit())
            return std::nullopt;
        value = value * 10 + c.digitValue();
        ++*digits;
    }
    return value;
}

// The result lies from 49 years back to 50 years ahead. With 2024 as the current year, 74 stays
// 2074, while 75 gives 2075, past the limit, and becomes 1975. The second branch matters late in a
// century: in 2060, 05 gives 2005 and becomes 2105.
int fourDigitYear(int twoDigits)
{
    const int thisYear = QDate::currentDate().year();
    int year = thisYear / 100 * 100 + twoDigits;
    if (year > thisYear + 50)
        year -= 100;
    else if (year <= thisYear - 50)
        year += 100;
    return year;
}

} // namespace

TDateEditPlus::TDateEditPlus(QWidget *parent) : MaskEdit(parent)
{
    setEditMask(dateMask);
    m_calendarAction = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    m_calendarAction->setToolTip(tr("Calendário"));
    connect(m_calendarAction, &QAction::triggered, this, &TDateEditPlus::showCalendar);
    connect(this, &MaskEdit::valueChanged, this, &TDateEditPlus::textChangedHere);
    // Through lambdas, the virtual hooks are looked up when the signal comes, so a subclass
    // override is reached although it is connected in this constructor.
    connect(this, &MaskEdit::valueEdited, this, [this] { dateEditedByUser(); });
    onExit(this, [this] { exitCheck(); });
    // Sets the first text colour; an empty edit counts 0 days, equal to m_lastDays, so no signal
    // goes out.
    textChangedHere();
}

// Reads the text as shown, blanks and slashes included. Day and month may have one digit, the year
// needs two or four; 31/02/2004 passes the digit tests and is refused by QDate.
std::optional<QDate> TDateEditPlus::parsed() const
{
    const QStringList groups = QLineEdit::text().split(u'/');
    if (groups.size() != 3)
        return std::nullopt;
    int dayDigits = 0, monthDigits = 0, yearDigits = 0;
    const auto day = groupValue(groups[0], &dayDigits);
    const auto month = groupValue(groups[1], &monthDigits);
    auto year = groupValue(groups[2], &yearDigits);
    if (!day || !month || !year || dayDigits == 0 || monthDigits == 0)
        return std::nullopt;
    if (yearDigits == 2)
        year = fourDigitYear(*year);
    else if (yearDigits != 4)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid() || *year < 1)
        return std::nullopt;
    return date;
}

bool TDateEditPlus::isEmpty() const
{
    return !mask().hasFilledPlace(mask().contentFromStored(text()));
}

bool TDateEditPlus::IsDateValid() const
{
    return parsed().has_value();
}

double TDateEditPlus::GetDate() const
{
    return wire::toDays(typedDate());
}

void TDateEditPlus::showDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TDateEditPlus::SetDate(double days)
{
    showDate(wire::dateFromDays(days));
}

QString TDateEditPlus::EditText() const
{
    QString shown = QLineEdit::text();
    // A half-typed "31/0 /    " is reported as "31/0 /"; inner blanks stay.
    while (shown.endsWith(u' '))
        shown.chop(1);
    return shown;
}

void TDateEditPlus::CheckValidDate() const
{
    if (isEmpty() || IsDateValid())
        return;
    MensErro(tr("'%1' não é uma data válida.").arg(EditText()));
}

QString TDateEditPlus::NomeSemana() const
{
    return host::NomeSemana(typedDate());
}

void TDateEditPlus::setValidColor(const QColor &color)
{
    m_validColor = color;
    textChangedHere();
}

void TDateEditPlus::textChangedHere()
{
    QPalette p = palette();
    // The fallback colour comes from the application, because the edit's own palette may still
    // hold the valid-date colour from an earlier call.
    p.setColor(QPalette::Text,
               IsDateValid() ? m_validColor : QApplication::palette(this).color(QPalette::Text));
    setPalette(p);
    const double days = GetDate();
    if (days != m_lastDays) {
        // Stored before the signal, so a slot that sets the text again is compared with the new
        // day count.
        m_lastDays = days;
        emit dateChanged(days);
    }
}

bool TDateEditPlus::allowChange()
{
    return !isReadOnly();
}

void TDateEditPlus::exitCheck()
{
    // Throws for a text that is no date, so the rewriting below sees only an empty edit or a valid
    // date: 05/03/24 becomes 05/03/2024.
    CheckValidDate();
    // A date typed with a two-digit year is written out in full.
    if (const auto date = parsed()) {
        const QString full = date->toString(QStringLiteral("dd/MM/yyyy"));
        if (full != text())
            setText(full);
    }
}

void TDateEditPlus::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier))) {
        showCalendar();
        event->accept();
        return;
    }
    MaskEdit::keyPressEvent(event);
}

QCalendarWidget *TDateEditPlus::calendar() const
{
    return m_popup && m_popup->isVisible() ? m_popup->findChild<QCalendarWidget *>() : nullptr;
}

void TDateEditPlus::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Built on first use and then kept; the edit is its parent and frees it.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        auto *calendar = new QCalendarWidget(m_popup);
        calendar->setGridVisible(true);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        layout->addWidget(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, &TDateEditPlus::pickDate);
        // The Enter key in the calendar comes only through activated, a single mouse click through
        // clicked.
        connect(calendar, &QCalendarWidget::activated, this, &TDateEditPlus::pickDate);
    }
    auto *calendar = m_popup->findChild<QCalendarWidget *>();
    const QDate shown = typedDate();
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEditPlus::pickDate(const QDate &date)
{
    m_popup->hide();
    // Asked before the text changes: a bound edit starts the dataset's edit here, and a refusal
    // leaves the old date in place.
    if (!allowChange())
        return;
    showDate(date);
    // A pick counts as user input, so the hook that typing reaches through valueEdited is called
    // by hand.
    dateEditedByUser();
}

} // namespace host
