#include <QtTest>
class LosslessJoinCopierTest : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(LosslessJoinCopierTest)
#include "tst_lossless_join_copier.moc"
