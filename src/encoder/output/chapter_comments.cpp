/*
 * Writes two dictionary entries per chapter, a time and a name under the same three-digit number,
 * and stops at the end of the shorter list.
 */
#include "chapter_comments.h"

extern "C" {
#include <libavutil/dict.h>
}

void AddChapterComments(AVDictionary **metadata, const std::vector<QString> &titles,
                        const std::vector<int64_t> &startMilliseconds)
{
    for (size_t i = 0; i < titles.size() && i < startMilliseconds.size(); ++i) {
        // A negative start, such as the -1 of an item not reached, is written as time zero.
        const int64_t ms = std::max<int64_t>(0, startMilliseconds[i]);
        const QString key = QStringLiteral("CHAPTER%1").arg(int(i), 3, 10, QLatin1Char('0'));
        // 3725042 ms becomes 01:02:05.042: 1 whole hour, 62 % 60 = 2 minutes, 3725 % 60 = 5
        // seconds and 42 ms. Hours do not wrap and simply grow wider from 100 on.
        const QString time = QStringLiteral("%1:%2:%3.%4")
                                 .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(ms % 1000, 3, 10, QLatin1Char('0'));
        av_dict_set(metadata, key.toLatin1().constData(), time.toLatin1().constData(), 0);
        av_dict_set(metadata, (key + QStringLiteral("NAME")).toLatin1().constData(), titles[i].toUtf8().constData(), 0);
    }
}
