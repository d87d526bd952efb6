/*
 * Describes the calls between client and server as compile-time data. Single arguments come first,
 * with their kind, name and, for a text, width; the arrays in args line them up in call order; an
 * entry then joins a module, a method name, its arguments and the kind of its result. Several
 * methods share an array, so changing one changes what each method naming it accepts. A new method
 * needs its entry and also a pointer in All, since nothing here fills that table from the entries.
 */
#pragma once

#include "wire/fieldlists.h"
#include "wire/fotofields.h"
#include "wire/frame.h"
#include "wire/modulenames.h"
#include "wire/remotemethod.h"

namespace wire {

// Every method of the application server, written once: the typed client builds its calls
// from these entries (a call that does not match fails to compile) and the server registers its
// handlers under them and checks each call's arguments against them.
namespace remote {

using Kind = RemoteArg::Kind;
using Result = RemoteResult;

// Arguments by what they hold, with the width of their column.
inline constexpr RemoteArg TestNumber{Kind::Text, "NRTESTEPROD", 10};
// CDPRODUTO, 10 wide, is another column than CDARVPROD, 20 wide. Lookups by product and brand,
// DeletaTesteProd and GetRendProduto take this one; CadAuto takes the longer code.
inline constexpr RemoteArg Product{Kind::Text, "CDPRODUTO", 10};
inline constexpr RemoteArg Brand{Kind::Text, "CDMARCA", 5};
inline constexpr RemoteArg DishType{Kind::Text, "CDTIPOPRAT", 2};
// One width for both ends of the filter's product range and both product codes of CadAuto, so that
// they change together.
inline constexpr int ProductCodeLength = 20; // PRODUTO.CDARVPROD
inline constexpr RemoteArg ProductCode{Kind::Text, "CDARVPROD", ProductCodeLength};
// An empty first product would reach SQL as NULL and match no product.
inline constexpr RemoteArg FirstProductCode{Kind::Text, "CDARVPROD", ProductCodeLength, nullptr,
                                            true};
// A list text is bounded only by the frame it came in.
inline constexpr int ListLength = int(DefaultFrameLimit);

// Takes the function that gives the field list, not the list itself: a function's address is a
// constant expression, so the entry can be constexpr while the list is made only when the function
// is called. The label is the same for every packet, so the fields function is what tells one
// save's packet from another's.
constexpr RemoteArg changesOf(FieldList (*fields)())
{
    return {Kind::Changes, "pacote de alterações", 0, fields};
}

// The name alone is given; the other members keep their defaults, as a Boolean has neither a width
// nor a field list.
constexpr RemoteArg flag(const char *name)
{
    return {Kind::Boolean, name};
}

namespace args {
// The two lists hold several values in one text, so they take ListLength and not a column's width:
// with the 5 of Brand, a list of a few brand codes would already be too long.
inline constexpr RemoteArg Filter[] = {
    {Kind::Text, "produto inicial", ProductCodeLength},
    {Kind::Text, "produto final", ProductCodeLength},
    {Kind::Text, "lista de marcas", ListLength},
    {Kind::Text, "lista de números", ListLength},
    {Kind::Days, "data inicial"},
    {Kind::Days, "data final"},
    {Kind::Text, "aprovação", 1},
};
// Shared by eight methods, from GetObservacao to GetFotosTeste; an argument added here is asked of
// all eight.
inline constexpr RemoteArg Test[] = {TestNumber};
inline constexpr RemoteArg ProductBrand[] = {Product, Brand};
inline constexpr RemoteArg TestDishType[] = {TestNumber, DishType};
inline constexpr RemoteArg TestBrand[] = {TestNumber, Brand};
inline constexpr RemoteArg SaveTest[] = {changesOf(testeProdFields), {Kind::Text, "opção", 10}};
// Has the shape of SaveCostBenefit but names other fields. One array for both would hold one
// method's packet to the field list of the other.
inline constexpr RemoteArg SaveObservation[] = {changesOf(observacaoFields), flag("texto vazio")};
inline constexpr RemoteArg SaveCostBenefit[] = {changesOf(custoBenFields), flag("texto vazio")};
inline constexpr RemoteArg SaveDishTypes[] = {changesOf(tipoPratoFields)};
inline constexpr RemoteArg SaveBrands[] = {changesOf(marcTestFields)};
// The two flags have the same kind and differ by place only. Swapped, a call would still fit these
// entries but ask for the other deletion.
inline constexpr RemoteArg DeleteTest[] = {
    TestNumber, Product, Brand, flag("excluir a qualificação"), flag("excluir a marca do produto")};
inline constexpr RemoteArg YieldAvailable[] = {TestNumber, {Kind::Text, "disponível", 1}};
// Both codes have the same kind and width, yet the entries cannot trade places: only the first
// carries the mark against an empty text.
inline constexpr RemoteArg AutoRegistration[] = {TestNumber, FirstProductCode, ProductCode,
                                                 flag("rendimento disponível")};
// The ends of the period are texts of up to 24 characters here, not Kind::Days as in Filter, so
// the two searches do not take their dates in the same form.
inline constexpr RemoteArg HistorySearch[] = {
    {Kind::Text, "usuário", 60},        {Kind::Text, "início do período", 24},
    {Kind::Text, "fim do período", 24}, {Kind::Text, "tabela", 20},
    {Kind::Text, "campo", 30},          {Kind::Text, "operação", 1},
};
// Kind::Days holds a count of days here and a date in Filter. The values go by position: 0,
// nullptr and false stand in the places of the width, the field list and the mark that
// FirstProductCode sets, so that the last one can be given.
inline constexpr RemoteArg ApprovalExpiry[] = {
    {Kind::Days, "prazo em dias"},
    {Kind::Days, "período das vencidas em dias", 0, nullptr, false, true},
};
inline constexpr RemoteArg Photo[] = {TestNumber, {Kind::Integer, "sequência da foto", 1000000}};
inline constexpr RemoteArg SavePhotos[] = {changesOf(fotoTesteFields)};
inline constexpr RemoteArg ProductYield[] = {Product};
// Three entries of one kind, two dates and then a number of days: their order is all that tells
// them apart, so a caller that mixes them up is not caught by the kind.
inline constexpr RemoteArg SupplierPerformance[] = {
    {Kind::Days, "data inicial"},
    {Kind::Days, "data final"},
    {Kind::Days, "prazo de aviso em dias", 0, nullptr, false, true},
};
inline constexpr RemoteArg Branch[] = {{Kind::Text, "filial", 5}};
} // namespace args

// The module of the product tests, short so that the table reads in lines.
constexpr RemoteModuleId TP = RemoteModuleId::TesteProd;

// The tests the filter takes in, and the test numbers for the pickers.
inline constexpr RemoteMethod GetTesteProd{TP, "GetTesteProd", args::Filter, Result::Packet};
// The empty braces mean a call without arguments, here and in the next two entries.
inline constexpr RemoteMethod GetTeste{TP, "GetTeste", {}, Result::Packet};
inline constexpr RemoteMethod GetNumero{TP, "GetNumero", {}, Result::Packet};
inline constexpr RemoteMethod GetNrTeste{TP, "GetNrTeste", {}, Result::Packet};
// Detail packets of one test.
inline constexpr RemoteMethod GetObservacao{TP, "GetObservacao", args::Test, Result::Packet};
inline constexpr RemoteMethod GetCustoBen{TP, "GetCustoBen", args::Test, Result::Packet};
inline constexpr RemoteMethod GetTipoPrato{TP, "GetTipoPrato", args::Test, Result::Packet};
inline constexpr RemoteMethod GetMarcTest{TP, "GetMarcTest", args::Test, Result::Packet};
// Lookups while a test is typed.
inline constexpr RemoteMethod GetPznMarProd{TP, "GetPznMarProd", args::ProductBrand,
                                            Result::Packet};
inline constexpr RemoteMethod GetPesqTesteProd{TP, "GetPesqTesteProd", args::ProductBrand,
                                               Result::Packet};
// The result kind belongs to the entry as the arguments do: this lookup and GetTpPratTeste answer
// one integer, GetPesqMarcTestPr a text, and the two before them a packet.
inline constexpr RemoteMethod GetCopiasTeste{TP, "GetCopiasTeste", args::Test, Result::Integer};
inline constexpr RemoteMethod GetTpPratTeste{TP, "GetTpPratTeste", args::TestDishType,
                                             Result::Integer};
inline constexpr RemoteMethod GetPesqMarcTestPr{TP, "GetPesqMarcTestPr", args::TestBrand,
                                                Result::Text};
// Saves.
inline constexpr RemoteMethod GravaTesteProd{TP, "GravaTesteProd", args::SaveTest, Result::Text};
// GravaTesteProd answers a text; the saves from here to GravaMarcTest give their caller no value
// back.
inline constexpr RemoteMethod GravaObsTestProd{TP, "GravaObsTestProd", args::SaveObservation,
                                               Result::Nothing};
inline constexpr RemoteMethod GravaCustoBen{TP, "GravaCustoBen", args::SaveCostBenefit,
                                            Result::Nothing};
inline constexpr RemoteMethod GravaTipoPrat{TP, "GravaTipoPrat", args::SaveDishTypes,
                                            Result::Nothing};
inline constexpr RemoteMethod GravaMarcTest{TP, "GravaMarcTest", args::SaveBrands, Result::Nothing};
// Deletions.
inline constexpr RemoteMethod DeletaTesteProd{TP, "DeletaTesteProd", args::DeleteTest,
                                              Result::Nothing};
// Uses the same array as GetTpPratTeste, as DeletaMarcTest does with GetPesqMarcTestPr, so each
// lookup and its deletion name a row by the same pair.
inline constexpr RemoteMethod DeletaTipoPrato{TP, "DeletaTipoPrato", args::TestDishType,
                                              Result::Nothing};
inline constexpr RemoteMethod DeletaMarcTest{TP, "DeletaMarcTest", args::TestBrand,
                                             Result::Nothing};
// Processing.
inline constexpr RemoteMethod GravaRendSup{TP, "GravaRendSup", args::YieldAvailable,
                                           Result::Nothing};
inline constexpr RemoteMethod CadAuto{TP, "CadAuto", args::AutoRegistration, Result::Integer};
// Follow-up: history, expiring approvals, photos, yield chart, supplier performance.
inline constexpr RemoteMethod GetHistTeste{TP, "GetHistTeste", args::Test, Result::Packet};
inline constexpr RemoteMethod GetHistNota{TP, "GetHistNota", args::Test, Result::Packet};
inline constexpr RemoteMethod GetPesqHist{TP, "GetPesqHist", args::HistorySearch, Result::Packet};
inline constexpr RemoteMethod GetAprovVenc{TP, "GetAprovVenc", args::ApprovalExpiry,
                                           Result::Packet};
inline constexpr RemoteMethod GetFotosTeste{TP, "GetFotosTeste", args::Test, Result::Packet};
// Asks by test number and sequence, where GetFotosTeste asks by test number alone.
inline constexpr RemoteMethod GetFotoTeste{TP, "GetFotoTeste", args::Photo, Result::Packet};
// The only entry that answers several integers.
inline constexpr RemoteMethod GravaFotoTeste{TP, "GravaFotoTeste", args::SavePhotos,
                                             Result::Integers};
inline constexpr RemoteMethod GetRendProduto{TP, "GetRendProduto", args::ProductYield,
                                             Result::Packet};
inline constexpr RemoteMethod GetDesempFornec{TP, "GetDesempFornec", args::SupplierPerformance,
                                              Result::Packet};

// Supplier qualification: the qualification parameters of a branch.
inline constexpr RemoteMethod GetParamPZN{RemoteModuleId::QualidFornec, "GetParamPZN", args::Branch,
                                          Result::Packet};

// The whole table, for the server's registration check and the tests.
inline constexpr const RemoteMethod *All[] = {
    &GetTesteProd,   &GetTeste,        &GetNumero,         &GetNrTeste,      &GetObservacao,
    &GetCustoBen,    &GetTipoPrato,    &GetMarcTest,       &GetPznMarProd,   &GetPesqTesteProd,
    &GetTpPratTeste, &GetCopiasTeste,  &GetPesqMarcTestPr, &GravaTesteProd,  &GravaObsTestProd,
    &GravaCustoBen,  &GravaTipoPrat,   &GravaMarcTest,     &DeletaTesteProd, &DeletaTipoPrato,
    &DeletaMarcTest, &GravaRendSup,    &CadAuto,           &GetHistTeste,    &GetHistNota,
    &GetPesqHist,    &GetAprovVenc,    &GetFotosTeste,     &GetFotoTeste,    &GravaFotoTeste,
    &GetRendProduto, &GetDesempFornec, &GetParamPZN,
};

} // namespace remote

// The name a greeting gives the module.
inline const QString &moduleName(RemoteModuleId module)
{
    // Whatever is not TesteProd gets the second name, so a further module id needs a branch of its
    // own here. Both names are returned by reference and not copied, so they must outlive their
    // users.
    return module == RemoteModuleId::TesteProd ? RdmTesteProd : RdmQualidFornec;
}

} // namespace wire
