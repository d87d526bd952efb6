#pragma once

#include "host/widgets/maskedit.h"

#include <QColor>
#include <QDate>
#include <optional>

class QAction;
class QCalendarWidget;
class QFrame;

namespace host {

// The date edit (the "dep" controls): a date typed as dd/mm/yyyy through a mask, or picked in a
// calendar. Dates are day counts from 30/12/1899 (wire/datetime.h); 0 is the empty date.
//
// A two-digit year is read in the window of fifty years around today and written out in four
// digits when the focus leaves. A valid date is shown in the valid-date colour (blue). Leaving
// the edit runs CheckValidDate: a text that is not a date keeps the focus in the edit.
class TDateEditPlus : public MaskEdit
{
    Q_OBJECT

public:
    explicit TDateEditPlus(QWidget *parent = nullptr);

    // The date typed; 0 when the edit is empty or does not hold a valid date.
    double GetDate() const;
    // Shows the date (its time part dropped); 0 empties the edit.
    void SetDate(double days);

    // True when nothing but the mask's literals and blanks is in the edit.
    bool isEmpty() const;
    // True when the edit holds a valid date (false when it is empty).
    bool IsDateValid() const;
    // Refuses, through MensErro, a text that is not empty and not a valid date:
    // "'31/02/2004' não é uma data válida.".
    void CheckValidDate() const;
    // The text as the user typed it and sees it, without trailing blanks ("31/02/2004").
    QString EditText() const;
    // The weekday name of the date ("Segunda"), empty without a valid date.
    QString NomeSemana() const;

    QColor validColor() const { return m_validColor; }
    void setValidColor(const QColor &color);

    // The calendar button beside the text; it never takes the focus.
    QAction *calendarAction() const { return m_calendarAction; }
    // The calendar of the last showCalendar(), while it is open.
    QCalendarWidget *calendar() const;

public slots:
    // Opens the calendar under the edit; a click on a day takes it as typed.
    void showCalendar();

signals:
    // The date changed (to 0 when the edit became empty or stopped holding a date).
    void dateChanged(double days);

protected:
    // A read-only edit takes no change; the data-bound edit starts the dataset's edit here.
    bool allowChange() override;
    // The user changed the text (typing or the calendar).
    virtual void dateEditedByUser() {}
    // What leaving the edit checks.
    virtual void exitCheck();

    void keyPressEvent(QKeyEvent *event) override;

    // The date typed; invalid when the edit does not hold one.
    QDate typedDate() const { return parsed().value_or(QDate()); }
    // Shows the date; an invalid one empties the edit.
    void showDate(const QDate &date);

private:
    std::optional<QDate> parsed() const;
    void textChangedHere();
    void pickDate(const QDate &date);

    QAction *m_calendarAction = nullptr;
    QFrame *m_popup = nullptr;
    QColor m_validColor = Qt::blue;
    double m_lastDays = 0;
};

} // namespace host
