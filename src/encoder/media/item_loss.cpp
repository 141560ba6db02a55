#include "item_loss.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Less than this missing from what an item promises is the codec's and container's rounding.
constexpr double kLengthToleranceSeconds = 0.5;
constexpr double kLengthToleranceShare = 0.01;
// A damaged item that loses more than this share of what it promises fails the join (unless
// damaged items are joined as far as they go); a smaller loss is reported.
constexpr double kLargestToleratedLoss = 0.1;
// Of a file cut short, a loss of more than this is told, below the rounding above.
constexpr double kDamagedLossSeconds = 0.1;

} // namespace

QString ItemLoss::SecondsText(double seconds)
{
    return QString::number(seconds, 'f', 1);
}

ItemLoss ItemLoss::Judge(const Reading &r, bool skipDamaged)
{
    ItemLoss loss;
    const double lost = r.promised - r.read;
    const bool short_ = lost > std::max(kLengthToleranceSeconds, r.promised * kLengthToleranceShare);
    const bool damaged = r.damaged || r.damagedPackets > 0;
    const auto warn = [&](JoinWarning::Kind kind, double amount, const QString &description) {
        loss.reported = true;
        loss.warning.kind = kind;
        loss.warning.item = r.item;
        loss.warning.amount = amount;
        loss.warning.description = description;
    };
    // The cause in brackets, when the header tells it: " (the packet size ...)".
    const QString why = r.cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.cause);
    if (r.read <= 0 || (damaged && short_ && lost > r.promised * kLargestToleratedLoss)) {
        loss.what = r.read <= 0
            ? QCoreApplication::translate("ItemLoss", "nothing of its %1 s can be read").arg(SecondsText(r.promised))
            : QCoreApplication::translate("ItemLoss", "only %1 s of its %2 s can be read").arg(SecondsText(r.read), SecondsText(r.promised));
        if (!skipDamaged) {
            loss.fails = true;
            return loss;
        }
        warn(JoinWarning::Kind::JoinedAsFarAsItGoes, r.read,
             QCoreApplication::translate("ItemLoss", "'%1' is damaged%2: %3; it was joined as far as it goes").arg(r.fileName, why, loss.what));
        return loss;
    }
    // A file cut short loses its end, not rounding: that is told however small.
    const bool damagedShort = r.truncated && lost > kDamagedLossSeconds;
    if ((short_ || damagedShort) && r.promised > 0) {
        if (damaged)
            warn(JoinWarning::Kind::SecondsLost, lost,
                 QCoreApplication::translate("ItemLoss", "'%1' is damaged: %2 s of its %3 s could not be read")
                     .arg(r.fileName, SecondsText(lost), SecondsText(r.promised)));
        else
            warn(JoinWarning::Kind::StreamsEndEarly, r.read,
                 QCoreApplication::translate("ItemLoss", "'%1' says it lasts %2 s, but its streams end at %3 s; it was joined as long as its streams")
                     .arg(r.fileName, SecondsText(r.promised), SecondsText(r.read)));
        return loss;
    }
    if (r.damagedPackets > 0)
        warn(JoinWarning::Kind::DamagedPackets, r.damagedPackets,
             r.damagedPackets == 1
                 ? QCoreApplication::translate("ItemLoss", "1 damaged packet in '%1' was skipped").arg(r.fileName)
                 : QCoreApplication::translate("ItemLoss", "%1 damaged packets in '%2' were skipped").arg(r.damagedPackets).arg(r.fileName));
    return loss;
}
