// The grid game's turn flow: the start step and layout, the turn after a placement, game over,
// restart, pause and the skin switch. The hand and the hint are in GameControllerHand.cpp.
#include "grid/GameController.h"

#include <string>

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/BlockRandomData.h"
#include "grid/Board.h"
#include "grid/GridSnapshot.h"
#include "grid/LayoutRules.h"
#include "grid/core/ReplayFile.h"
#include "grid/core/ReplayVerifier.h"
#include "grid/core/ScoreRules.h"
#include "platform/Adverts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/ThemeModeController.h"
#include "presentation/effects/PointsPopup.h"
#include "presentation/screens/CanvasGameOver.h"
#include "records/DailyRecord.h"
#include "records/GameData.h"
#include "records/ModeTable.h"
#include "records/ProgressData.h"
#include "records/SaveLoadProgress.h"
#include "services/ScoreReport.h"

namespace gridfall {

namespace {

// The next game plays Classic, and no controller is live.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] {
  GameController::gameMode = GameMode::Classic;
  GameController::sharedGameController = nullptr;
  GameController::offerMagicHatTutorial = false;
});

// No best score, no saved game: the player has never finished or left a grid game.
bool IsFirstGame() {
  const GameData& data = GameData::getSharedGamedata();
  const ProgressData& progress = ProgressData::getSharedProgressData();
  return data.bestScored == 0 && data.bestScoredBomb == 0 && data.bestScoredHard == 0 && !progress.progressClassic &&
         !progress.progressBomb && !progress.progressHard;
}

// The replayed game is the saved one: cells, colours, bombs, tray, score and bomb counter.
bool SameGame(const GridState& state, const GameProgressGrid& saved) {
  if (state.pointsScored != saved.pointsScored || state.bombGenerateCount != saved.bombGenerateCount) return false;
  for (int c = 0; c < GameProgressGrid::columns; ++c)
    for (int r = 0; r < GameProgressGrid::rows; ++r) {
      const GridCell& cell = state.cells[c][r];
      const auto& record = saved.matrix[c][r];
      if (cell.filled != record.has_value()) return false;
      if (record && (record->shapeColorName != cell.colour || record->bombCount != cell.bombCount)) return false;
    }
  if (state.tray.size() != saved.blockList.size()) return false;
  for (std::size_t i = 0; i < state.tray.size(); ++i) {
    const BlockData& piece = saved.blockList[i];
    if (!piece.matrix || *piece.matrix != *state.tray[i].shape || piece.blockColor != state.tray[i].colour)
      return false;
  }
  return true;
}

// A saved tray is used only when it holds one to three real pieces; anything else draws afresh.
bool UsableTray(const std::vector<BlockData>& pieces) {
  if (pieces.empty() || pieces.size() > GameProgressGrid::maxTrayPieces) return false;
  for (const BlockData& piece : pieces)
    if (!piece.matrix || piece.matrix->Width() < 1 || piece.matrix->Height() < 1) return false;
  return true;
}

void SetText(const Ref<TextLabel>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

std::shared_ptr<GameProgressGrid> GameController::GetGameProgress() {
  return ModeTable::SavedGame(ProgressData::getSharedProgressData(), gameMode);
}

void GameController::SaveGameProgress(std::shared_ptr<GameProgressGrid> savedProgress) {
  const bool kept = savedProgress != nullptr;
  ModeTable::SavedGame(ProgressData::getSharedProgressData(), gameMode) = std::move(savedProgress);
  SaveLoadProgress::SaveGameOf(gameMode);
  const GameController* live = sharedGameController;
  ReplayFile::Save(gameMode, kept && live && live->replay ? &*live->replay : nullptr);
}

void GameController::BeginReplay() {
  // The catalogue's first use deals colours of its own: that deal must come before the game's start.
  BlockRandomData::getSharedInstance();
  deal = GameDeal::ForNewGame(gameMode);
  // A ticket's game, and the day's, draw from the deal's own start.
  if (deal.seeded) Random::Shared().Seed(deal.seed);
  deal.Save(gameMode);
  Replay fresh;
  fresh.mode = EffectiveMode(gameMode);
  fresh.seed = Random::Shared().seed();
  fresh.offset = Random::Shared().draws();
  fresh.hats = GameData::getSharedGamedata().numMagicHat;
  replay = std::move(fresh);
  // The ticket just spent is replaced while the game is played.
  if (GameServices* services = GameServices::Instance()) services->PrepareTickets();
}

void GameController::ResumeDeal() {
  // Without its file the game reports to its mode's board of today, unticketed.
  GameDeal fallback;
  fallback.board = ModeTable::BoardOf(gameMode, DailyRecord::Today());
  deal = GameDeal::Load(gameMode).value_or(fallback);
  // A ticket proves only the game whose replay starts at its seed.
  if (!deal.ticket.empty() && (!replay || replay->seed != deal.seed || replay->offset != 0)) deal.ticket.clear();
}

void GameController::ResumeReplay(const GameProgressGrid& saved) {
  replay.reset();
  // As for a new game, the catalogue's own first deal must not draw from the restored source.
  BlockRandomData::getSharedInstance();
  std::optional<Replay> loaded = ReplayFile::Load(gameMode);
  if (!loaded || loaded->mode != EffectiveMode(gameMode)) return;
  const ReplayedGame game = ReplayGame(*loaded);
  if (game.refusal || !SameGame(game.state, saved)) return;
  // A game saved with no move left ends at once; nothing it draws from here on matters.
  if (!game.state.over) {
    Random::Shared() = game.state.random;
    GridRules::Move back{GridRules::Move::Kind::Resume};
    back.hats = GameData::getSharedGamedata().numMagicHat;
    loaded->moves.push_back(back);
  }
  replay = std::move(loaded);
}

void GameController::RecordMove(const GridRules::Move& move) {
  if (!replay) return;
  // A piece the tray does not hold cannot be told in a replay: the game goes on unverifiable.
  if (move.kind != GridRules::Move::Kind::Resume && move.slot < 0)
    replay.reset();
  else
    replay->moves.push_back(move);
}

void GameController::Start() {
  const std::shared_ptr<GameProgressGrid> saved = GetGameProgress();
  if (saved) {
    ResumeReplay(*saved);
    ResumeDeal();
  } else {
    BeginReplay();
  }
  BlockRandomData::RandomShapeColors(gameMode);
  gameData = &GameData::getSharedGamedata();
  gameState = GameState::Playing;
  sharedGameController = this;
  ScreenGame::SetCurrent(this);
  UpdateBestScoreText();
  UpdateNumMagicHatText();

  float expectedBoardHeight = 0;
  LayOut(expectedBoardHeight);
  if (!board || !blockList) return;
  if (saved) {
    board->InitBoard(expectedBoardHeight, &saved->matrix);
    board->bombGenerateCount = saved->bombGenerateCount;
    blockList->RandomBlocks(UsableTray(saved->blockList) ? &saved->blockList : nullptr);
    pointsScored = saved->pointsScored;
    UpdatePointsScoredText();
    // A kill between a placement's save and its game-over save leaves a game with no move left.
    GameOverCheckAfterTouch();
  } else {
    board->InitBoard(expectedBoardHeight, nullptr);
    blockList->RandomBlocks(nullptr);
  }
  // Before the first hat of a player's first game, the help shows once by itself.
  if (offerMagicHatTutorial && IsFirstGame()) {
    offerMagicHatTutorial = false;
    ShowMagicHatTutorial();
  }
}

void GameController::ShowMagicHatTutorial() { engine().Instantiate(Prefabs::kCanvasMagicHatTutorial); }

bool GameController::PauseFromBack() {
  if (gameState != GameState::Playing) return false;
  PauseGame();
  return true;
}

void GameController::LayOut(float& expectedBoardHeight) {
  cameraBounds = Utilities::OrthographicBounds();
  const float bannerPanel = panelBanner ? panelBanner->height() : 0;
  const float topPanel = panelMainMenu ? panelMainMenu->height() : 0;
  const LayoutRules::GridLayout layout =
      LayoutRules::ComputeGridLayout({cameraBounds.size.x, cameraBounds.size.y}, bannerPanel, topPanel);
  if (canvasMain) {
    canvasMain->offsetMax = layout.canvasHalfSize;
    canvasMain->offsetMin = layout.canvasHalfSize * -1;
  }
  bannerHeight = layout.bannerHeight;
  if (blockList) {
    blockList->blockListHeight = layout.bannerHeight;
    GameObject& tray = blockList->gameObject();
    const Vec3 at = tray.position();
    tray.setPosition({at.x, layout.trayY, at.z});
  }
  if (GameObject* hat = magicHat.get())
    if (const GameObject* marker = magicHatPos.get()) hat->setPosition(marker->position());
  if (textNumMagicHat)
    if (const GameObject* marker = hatPosition.get()) textNumMagicHat->gameObject().setPosition(marker->position());
  expectedBoardHeight = layout.expectedBoardHeight;
  if (board) {
    board->gameMode = gameMode;
    GameObject& object = board->gameObject();
    const Vec3 at = object.position();
    object.setPosition({at.x, layout.boardY, at.z});
  }
}

int GameController::CurrentBestScore() { return ModeTable::BestScore(GameData::getSharedGamedata(), gameMode); }

void GameController::UpdateBestScoreText() {
  SetText(textBestScore, std::to_string(ModeTable::BestScore(GameData::getSharedGamedata(), gameMode)));
}

void GameController::UpdateNumMagicHatText() {
  SetText(textNumMagicHat, std::to_string(GameData::getSharedGamedata().numMagicHat));
}

void GameController::UpdatePointsScoredText() { SetText(textPointsScored, std::to_string(pointsScored)); }

void GameController::CompleteTurn(Block& piece, int points) {
  AudioManager::Play(&AudioManager::drop);
  lastPointsScored = pointsScored;
  pointsScored = ScoreRules::SaturatingAdd(pointsScored, points);
  // The hat itself is added when its award animation lands on the hat.
  if (const auto thousands = ScoreRules::HatAward(pointsScored, currentNumHatAdded)) {
    currentNumHatAdded = *thousands;
    RunAnimationAddMagicHat();
  }
  if (textPointsScored)
    Utilities::CoroutineIncreasePoint(gameObject(), *textPointsScored.get(), 0.5f, lastPointsScored, pointsScored);

  if (textPointsAdd)
    PointsPopup::Show(textPointsAdd->gameObject(), textPointsAdd.get(), points, piece.gameObject().position(), 1,
                      gameObject().handle(), [this] { HideTextPoint(); });
  blockList->RemoveBlock(piece);
  // A bomb that went off in this placement has already discarded the game for good; its points count.
  if (gameState == GameState::Playing)
    SaveGameProgress(std::make_shared<GameProgressGrid>(GridSnapshot::GetGameProgress(*this)));
  else
    RaiseBestScore();
}

void GameController::BombWillExplode() {
  gameState = GameState::GameOver;
  // From here on no way out of the app may resume the game, and its score already counts as a best:
  // the discard is on the disk before the explosion plays.
  SaveGameProgress(nullptr);
  SaveLoadProgress::FinishSaves();
  RaiseBestScore();
}

void GameController::RaiseBestScore() {
  std::int32_t& best = ModeTable::BestScore(GameData::getSharedGamedata(), gameMode);
  if (pointsScored > best) {
    best = pointsScored;
    beatBest_ = true;
    // A daily best lives in the daily file, which the player record's save does not write.
    if (ModeTable::Of(gameMode).daily) SaveLoadProgress::SaveGameOf(gameMode);
  }
}

void GameController::HideTextPoint() {
  if (textPointsAdd) textPointsAdd->gameObject().SetActive(false);
}

void GameController::CheckGameOVer() {
  if (board) blockHint = board->CheckGameOver();
}

void GameController::GameOver(bool bombExploded) {
  // The discard is queued here and the screen, its sound and the report wait until it is on the
  // disk (polled each frame, never waited for): a kill after the end is shown cannot bring it back.
  SaveGameProgress(nullptr);
  endGate_.Close();
  // The record file keeps the old best until the app is paused or quits.
  RaiseBestScore();
  gameState = GameState::GameOver;
  endedByBomb = EffectiveMode(gameMode) == GameMode::Bomb && bombExploded;
  const GameReport report{pointsScored, deal.board, replay ? replay->ToBase64() : std::string(), deal.ticket,
                          deal.firstAttempt};
  endGate_.WhenSaved([this, report] {
    ScoreReport::ReportGame(engine(), report);
    GameObject* screen = engine().Instantiate(Prefabs::kCanvasGameOver);
    canvasGameOver = screen ? screen->handle() : ObjectHandle();
    if (screen && endedByBomb)
      if (auto* flags = screen->GetComponentInChildren<CanvasGameOver>(true)) flags->isBombExplode = true;
  });
}

void GameController::RestartGame() {
  endGate_.Cancel();
  SaveGameProgress(nullptr);
  beatBest_ = false;
  StopHint();
  currentNumHatAdded = 0;
  pointsScored = 0;
  UpdateNumMagicHatText();
  UpdatePointsScoredText();
  UpdateBestScoreText();
  BeginReplay();
  if (board) board->Reset();
  if (blockList) blockList->Reset();
  gameState = GameState::Playing;
}

void GameController::PauseGame() {
  gameState = GameState::Pause;
  engine().Instantiate(Prefabs::kCanvasPause);
  Adverts::RequestInterstitialAd();
}

const char* GameController::LeaderboardOf(GameMode mode) { return ModeTable::Of(mode).leaderboard; }

void GameController::ChangeToNextSkin() {
  ThemeModeController::ToNextSkin();
  UpdateSkin();
}

void GameController::UpdateSkin() {
  if (board) board->UpdateSkin();
  if (blockList) blockList->UpdateSkin();
}

void GameController::OnDestroy() {
  if (sharedGameController == this) sharedGameController = nullptr;
  ScreenGame::Withdraw(this);
}

}  // namespace gridfall
