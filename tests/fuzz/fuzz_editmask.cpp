// libFuzzer entry for edit masks and code pictures, which come from the host's configuration:
// the first line of the input is the definition, the rest a text typed, pasted or stored. The
// engine must keep its content as long as the mask whatever it gets; anything else (a crash, a
// sanitizer report, a content of another size) is a fault.

#include "host/base/codepicture.h"
#include "host/base/editmask.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using host::EditMask;

namespace {

void require(bool condition)
{
    if (!condition)
        abort();
}

void exercise(const EditMask &mask, const QString &text)
{
    const int size = mask.size();
    QString content = mask.blankContent();
    require(content.size() == size);
    for (int pos = 0; pos <= size; ++pos) {
        const int next = mask.nextPlace(pos);
        require(next == -1 || (next >= pos && mask.isPlace(next)));
        const int previous = mask.previousPlace(pos);
        require(previous == -1 || (previous < pos && mask.isPlace(previous)));
        if (pos < size && !text.isEmpty())
            mask.accept(pos, text.front());
    }
    const int end = mask.fill(content, 0, text);
    require(content.size() == size && end >= 0 && end <= size);
    const QString stored = mask.storedText(content);
    QString again = mask.contentFromStored(stored);
    require(again.size() == size || mask.isEmpty());
    mask.displayText(content);
    mask.isComplete(content);
    mask.hasFilledPlace(content);
    mask.formatText(text);
    mask.formatText(stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString definition = newline < 0 ? input : input.left(newline);
    const QString text = newline < 0 ? QString() : input.mid(newline + 1);
    const EditMask mask(definition);
    exercise(mask, text);
    const host::CodePicture picture(definition);
    require(picture.GetTtNiveis() >= 0);
    exercise(picture.mask(), text);
    return 0;
}
