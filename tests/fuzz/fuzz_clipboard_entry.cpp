// Clipboard entries: any text is read in time linear in its length (libFuzzer's time limit
// catches a slow one), and a path is only ever one a file could have.
#include "item_clipboard.h"

#include <QFile>
#include <climits>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QStringLiteral("SWL:")
                         + QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<QString> path = PathFromClipboardEntry(text);
    if (path && QFile::encodeName(*path).size() >= PATH_MAX)
        std::abort();
    return 0;
}
