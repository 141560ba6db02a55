#pragma once
#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QString>

// The small media files the media-list tests read, made once per test class.
struct MediaFixtures
{
    QString folder;
    QString wma;     // 3 s, 44100 Hz stereo, artist "Ann Artist", title "First Tone"
    QString mp3;     // 3 s, 22050 Hz mono, artist "Bob"
    QString wav;     // 3 s, 44100 Hz stereo PCM
    QString wmv;     // 2 s, 320x240, WMV 8 (wmv2)
    QString mpg;     // 2 s, 176x144, MPEG-1
    QString empty;   // 0 bytes, named .mp3
    QString text;    // a text file named .mp3

    bool make(const QString &where)
    {
        folder = where;
        wma = where + QStringLiteral("/tone.wma");
        mp3 = where + QStringLiteral("/mono.mp3");
        wav = where + QStringLiteral("/pcm.wav");
        wmv = where + QStringLiteral("/clip.wmv");
        mpg = where + QStringLiteral("/clip.mpg");
        empty = where + QStringLiteral("/empty.mp3");
        text = where + QStringLiteral("/notes.mp3");
        QFile emptyFile(empty);
        QFile textFile(text);
        return TestMedia::makeAudio(wma, 3, 44100, 2, QStringLiteral("Ann Artist"), QStringLiteral("First Tone"))
               && TestMedia::makeAudio(mp3, 3, 22050, 1, QStringLiteral("Bob"))
               && TestMedia::makeAudio(wav, 3, 44100, 2)
               && TestMedia::makeVideo(wmv, 2, 320, 240)
               && TestMedia::makeVideo(mpg, 2, 176, 144)
               && emptyFile.open(QIODevice::WriteOnly)
               && textFile.open(QIODevice::WriteOnly) && textFile.write("not audio at all\n") > 0;
    }
};
