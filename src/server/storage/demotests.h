#pragma once

#include <vector>

namespace server {

// One test of the demo set as the maintenance screen would have stored it: texts as written
// (null ones are stored as null), dates in ISO form, codes as the demo's tables have them.
struct DemoTest
{
    const char *product; // CDARVPROD
    const char *brand;
    const char *date;
    const char *responsible;
    const char *approved;
    const char *validUntil;
    double yield;
    const char *yieldKind; // IDTIPREN: "P", "D" or null when no yield was given
    const char *yieldText;
    int supplier; // index into the demo's suppliers, -1 for none
    const char *maker;
    const char *registration;
    const char *package;
    const char *labelDate;
    const char *visual, *colour, *smell, *taste, *texture;
    const char *packagePractical, *handlingPractical;
    const char *time; // HRTEMPOELAB: HHMMSS
    const char *laboratory;
    const char *legislation;
    const char *yieldAvailable;
    const char *observation; // RTF body or null
    const char *costBenefit; // RTF body or null
    std::vector<const char *> dishTypes;
    std::vector<const char *> referenceBrands;
};

// The tests of the demo set that were entered by hand (see DemoData); the first is the model that
// automatic registration copied onto further products.
std::vector<DemoTest> demoTests();

} // namespace server
