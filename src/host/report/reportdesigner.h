#pragma once

#include "host/report/reportparams.h"

#include <QObject>
#include <functional>

class QWidget;

namespace host {

// The report designer of the report base (rpddPadrao): opens a definition file for editing in the
// designer dialog (run through the prompter) and raises BeforeGetQueryParams whenever the values
// of the report query's parameters are needed, so the screen can give them.
class ReportDesigner : public QObject
{
    Q_OBJECT

public:
    explicit ReportDesigner(QObject *parent = nullptr) : QObject(parent) {}

    // The screen's answer: it sets the parameters it knows; the flag is the designer's and
    // is left as it comes.
    std::function<void(ReportParams &params, bool &handled)> BeforeGetQueryParams;

    // Raises BeforeGetQueryParams over the list.
    void getQueryParams(ReportParams &params) const;
    // Runs the designer dialog over the definition file, showing the parameters with the values
    // given; true when the definition was saved.
    bool edit(QWidget *parent, const QString &fileName, const QString &reportCode,
              const ReportParams &params) const;
};

} // namespace host
