#pragma once

#include "host/report/reportdefinition.h"
#include "host/report/reportdocument.h"
#include "host/report/reportparams.h"

namespace host {

// The query of a report definition on the shared connection dtmDBGeral.
//
// A list parameter (the definition's "lists") takes codes joined by commas, as the marked-list
// picker gives them; its codes are bound one by one into the temporary table LISTACODIGO under
// the list's kind, in the query's own transaction, and the SQL reads them from there, so a list
// of any length works on every kind of database and nothing of it is spliced into the text.
class ReportQuery
{
public:
    explicit ReportQuery(const ReportDefinition &definition) : m_definition(definition) {}

    // The parameters the report takes: those of its SQL text in order, then its list parameters,
    // each with the definition's default value.
    ReportParams params() const;

    // Runs the query with the values and lays out its rows. A database failure is refused
    // through MensErro, saying which report could not be made and why.
    ReportDocument run(const ReportParams &params) const;

private:
    const ReportDefinition &m_definition;
};

} // namespace host
