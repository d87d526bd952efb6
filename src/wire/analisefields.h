#pragma once

#include "wire/fieldtype.h"

namespace wire {

// The packets of the analyses over many tests, declared once for client and server.

// GetRendProduto: every test of a product with its date, brand, yield and approval.
FieldList rendProdutoFields();
// GetDesempFornec: per supplier, over the tests of a period: how many, approved, refused, refused
// by the sensory analysis, the practicality and the laboratory, the approval rate in percent, the
// approvals that end within the warning period, the last test date.
FieldList desempFornecFields();
// The warning period GetDesempFornec counts in when it is not given (the host's default).
constexpr int PrazoAvisoPadrao = 30;

} // namespace wire
