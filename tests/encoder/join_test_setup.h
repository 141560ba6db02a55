#pragma once
// Sets up and runs joins the way the join window does, for the engine's tests.
#include "wm_encoder.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace EncoderTestTools {

inline const WMEncProfile *FindProfile(WMEncoder &encoder, const QString &name)
{
    ProfileCollection &profiles = encoder.GetProfileCollection();
    for (int i = 0; i < profiles.Count(); ++i)
        if (profiles.Item(i).Name() == name)
            return &profiles.Item(i);
    return nullptr;
}

// Sets the encoder up the way the join window does: one group per file, SG1, SG2, ... each
// rolling over to the next. order, when given, is the rollover chain by group number.
inline void SetUpJoin(WMEncoder &encoder, const QStringList &files, bool video, const WMEncProfile *profile,
                      const QString &output, QList<int> order = {})
{
    if (order.isEmpty())
        for (int n = 1; n <= files.size(); ++n)
            order.append(n);
    SourceGroupCollection &groups = encoder.GetSourceGroupCollection();
    for (int n = 1; n <= files.size(); ++n) {
        const QString name = QStringLiteral("SG%1").arg(n);
        groups.Add(name);
        WMEncSourceGroup &group = groups.Item(name);
        group.AddSource(1).SetInput(files.at(n - 1), QString(), QString());
        if (video)
            group.AddSource(2).SetInput(files.at(n - 1), QString(), QString());
        if (profile)
            group.SetProfile(*profile);
    }
    for (int i = 0; i + 1 < order.size(); ++i)
        groups.Item(QStringLiteral("SG%1").arg(order[i])).SetAutoRollover(-1, QStringLiteral("SG%1").arg(order[i + 1]));
    encoder.File().SetLocalFileName(output);
}

// Starts the encoder and waits for its stop notice.
inline bool RunToEnd(WMEncoder &encoder)
{
    QSignalSpy spy(&encoder, &WMEncoder::OnStateChange);
    encoder.PrepareToEncode(true);
    encoder.Start();
    for (int waited = 0; waited < 120; ++waited) {
        for (const QList<QVariant> &call : spy)
            if (call.at(0).toInt() == StateStopped)
                return true;
        spy.wait(1000);
    }
    return false;
}

} // namespace EncoderTestTools
