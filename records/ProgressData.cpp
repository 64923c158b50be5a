// The saved games: one per grid mode and one falling-block game, each none when there is nothing to resume.
#include "records/ProgressData.h"

#include "records/DailyRecord.h"
#include "records/SaveLoadProgress.h"

namespace gridfall {

std::unique_ptr<ProgressData> ProgressData::sharedProgressData;

ProgressData& ProgressData::getSharedProgressData() {
  if (!sharedProgressData) {
    sharedProgressData = std::make_unique<ProgressData>(SaveLoadProgress::LoadGame());
    sharedProgressData->progressDaily = DailyRecord::Shared().game;
  }
  return *sharedProgressData;
}

void ProgressData::ResetSharedForTests() { sharedProgressData.reset(); }

namespace {

template <typename Save>
bool SameSave(const std::shared_ptr<Save>& a, const std::shared_ptr<Save>& b) {
  if (a == b) return true;
  return a && b && *a == *b;
}

}  // namespace

bool operator==(const ProgressData& a, const ProgressData& b) {
  return SameSave(a.progressClassic, b.progressClassic) && SameSave(a.progressBomb, b.progressBomb) &&
         SameSave(a.progressHard, b.progressHard) && SameSave(a.progressTumble, b.progressTumble) &&
         SameSave(a.progressDaily, b.progressDaily);
}

}  // namespace gridfall
