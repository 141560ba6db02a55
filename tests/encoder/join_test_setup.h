#pragma once
// Makes and runs joins the way the join window does, for the engine's tests.
#include "built_in_profiles.h"
#include "join_conclusion.h"
#include "join_job.h"
#include "join_request.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace EncoderTestTools {

// The request of a join of files into output: a WMV list when video, else a WMA list; with the
// built-in profile of that name, or keeping the files' own streams when the name is empty.
inline JoinRequest Request(const QStringList &files, bool video, const QString &profile, const QString &output)
{
    JoinRequest request;
    request.items = files;
    request.listType = video ? ListType::Video : ListType::Audio;
    request.profile = profile.isEmpty() ? ProfileChoice::originalStreams() : ProfileChoice::builtIn(profile);
    request.outputPath = output;
    return request;
}

inline JoinPlan Plan(const QStringList &files, bool video, const QString &profile, const QString &output)
{
    return MakeJoinPlan(Request(files, video, profile, output));
}

// Waits for the job's conclusion, a started job's last notice; false when it does not come.
inline bool WaitForConclusion(QSignalSpy &concluded, int seconds = 120)
{
    for (int waited = 0; waited < seconds && concluded.isEmpty(); ++waited)
        concluded.wait(1000);
    return !concluded.isEmpty();
}

// Prepares the job (the files checked on this thread, so a bad one throws here), starts it and
// waits for its conclusion.
inline bool RunToEnd(JoinJob &job)
{
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.prepare();
    job.start();
    return WaitForConclusion(concluded);
}

// How the job ended, from its concluded signal.
inline JoinConclusion ConclusionOf(const QSignalSpy &concluded)
{
    return concluded.isEmpty() ? JoinConclusion() : concluded.last().at(0).value<JoinConclusion>();
}

// The description of the job's error, for a failing check's message.
inline QByteArray ErrorOf(const JoinJob &job)
{
    return job.error() ? job.error()->description().toUtf8() : QByteArray("no error");
}

} // namespace EncoderTestTools
