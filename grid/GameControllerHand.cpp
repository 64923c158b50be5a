// The player's hand in the grid game: pick-up, drag with a live highlight, drop on the board or on
// the magic hat, the hint after ten idle seconds, the hat award, and the return from the background.
#include <algorithm>
#include <string>

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/DragRules.h"
#include "grid/GameController.h"

#include "grid/GridSnapshot.h"
#include "grid/MagicHatLook.h"
#include "grid/core/ScoreRules.h"
#include "platform/BoxArea.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/screens/CanvasGame.h"
#include "records/GameData.h"

namespace gridfall {

void GameController::Update() {
  endGate_.Poll();
  if (gameState != GameState::Playing) return;
  UpdateHint(engine().deltaTime());
  // A second finger freezes the hand until only one is left; the hint timer goes on counting.
  const auto& touches = engine().input().touches();
  if (touches.size() != 1) return;
  // A screen over the game (the magic hat's help) has the touches to itself.
  if (!CanvasGame::OpenScreens(engine()).empty()) return;
  const Touch& touch = touches.front();
  switch (touch.phase) {
    case TouchPhase::Began:
      TouchBegan(touch);
      break;
    case TouchPhase::Moved:
      TouchMoved(touch);
      break;
    case TouchPhase::Ended:
      TouchEnded();
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Cancelled:
      break;  // a cancelled touch leaves the piece where it is
  }
}

void GameController::UpdateHint(float deltaTime) {
  if (draggingMode || isShowHint) return;
  hintTime += deltaTime;
  if (hintTime < kHintDelay) return;
  if (!blockHint && board) blockHint = board->CheckGameOver();
  if (Block* piece = blockHint.get()) {
    blockHintScale = piece->gameObject().localScale();
    piece->RunHintAnimation(blockHintScale);
  }
  // Also with no piece to show: the timer waits for the next pick-up.
  isShowHint = true;
}

void GameController::StopHint() {
  if (isShowHint)
    if (Block* piece = blockHint.get()) piece->StopRunHintAnimation(blockHintScale);
  hintTime = 0;
  isShowHint = false;
  blockHint = {};
  blockHintScale = {};
}

Vec3 GameController::TouchPoint(const Touch& touch) const {
  const Camera* camera = engine().mainCamera();
  return camera ? camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}) : Vec3{};
}

void GameController::TouchBegan(const Touch& touch) {
  const Camera* camera = engine().mainCamera();
  if (!camera) return;
  hit = camera->Pick(touch.position);
  const Vec3 at = TouchPoint(touch);
  hatPressed = !hit && hatBounds && hatBounds->WorldRect().Contains({at.x, at.y});
  if (!hit) return;
  gameObjectToDrag = hit.object;
  Block* piece = hit.object->GetComponent<Block>();
  if (!piece) return;

  hintTime = 0;
  // Also a hint that found no piece ends here, so the timer counts again.
  if (isShowHint) {
    if (blockHint) blockHint->StopRunHintAnimation(blockHintScale);
    isShowHint = false;
  }
  GameObject& object = piece->gameObject();
  localScaleOriginal = object.localScale();
  localPosOriginal = piece->posInBlockList;
  dragObjectOriginal = object.position();
  deltaVector = {0, DragRules::LiftHeight(piece->blockHeight, Board::tileHeight), 0};
  dragToPoint = dragObjectOriginal + deltaVector;
  engine().animations().Animate(object, Animation::ScaleTo(Vec3::One()).Time(0.5f));
  engine().animations().Animate(object, Animation::MoveTo(dragToPoint).Time(0.5f));
  touchWorldPos = TouchPoint(touch);
  offset = touchWorldPos - dragObjectOriginal;
  draggingMode = true;
}

bool GameController::OverHat(const GameObject& piece) const {
  if (!hatBounds) return false;
  const Vec3 at = piece.position();
  return hatBounds->WorldRect().Contains({at.x, at.y});
}

void GameController::TiltWand(float degrees) {
  if (GameObject* wand = magicWandParent.get())
    engine().animations().Animate(*wand, Animation::RotateTo({0, 0, degrees}).Time(0.5f).Local());
}

void GameController::TouchMoved(const Touch& touch) {
  GameObject* object = gameObjectToDrag.get();
  Block* piece = object ? object->GetComponent<Block>() : nullptr;
  if (!piece || !draggingMode) return;
  engine().animations().StopAll(*object);
  object->setLocalScale(Vec3::One());
  touchWorldPos = TouchPoint(touch);
  v3Target = touchWorldPos - offset;
  // The piece keeps the finger's displacement since the pick-up, raised by the lift.
  object->setPosition({v3Target.x + deltaVector.x, v3Target.y + deltaVector.y, 0});
  const bool fits = board && board->CheckBlockIsValid(piece, true);
  piece->SetCellAlpha(fits ? kGhostAlpha : 1.0f);

  SetHatHovered(OverHat(*object));
  if (isHatHovered) {
    const Vec3 scale = object->localScale();
    const float k =
        DragRules::HatHoverScale(piece->blockWidth, piece->blockHeight, scale.x, scale.y, hatBounds->WorldRect().width);
    object->setLocalScale(Vec3::One() * k);
    TiltWand(25);
  } else {
    object->setLocalScale(Vec3::One());
    TiltWand(0);
  }
}

void GameController::TouchEnded() {
  GameObject* object = gameObjectToDrag.get();
  if (!object) return TappedHat();
  if (Block* piece = object->GetComponent<Block>()) {
    piece->SetCellAlpha(1);
    SetHatHovered(false);
    if (OverHat(*object)) {
      if (GameData::getSharedGamedata().numMagicHat < 1) {
        object->setLocalScale(localScaleOriginal);
        engine().animations().Animate(*object, Animation::MoveTo(localPosOriginal).Time(0.2f));
      } else {
        UseMagicHat(*piece);
      }
    } else {
      DropPiece(*piece);
    }
    gameObjectToDrag = {};
    TiltWand(0);
    draggingMode = false;
  }
  GameOverCheckAfterTouch();
}

// A tap on the hat itself, with no piece dragged onto it, opens the hat's help.
void GameController::TappedHat() {
  const bool pressed = hatPressed;
  hatPressed = false;
  const auto& touches = engine().input().touches();
  if (!pressed || touches.size() != 1 || !hatBounds) return;
  const Vec3 at = TouchPoint(touches.front());
  if (hatBounds->WorldRect().Contains({at.x, at.y})) ShowMagicHatTutorial();
}

void GameController::SetHatHovered(bool hovered) {
  isHatHovered = hovered;
  if (hatLook) hatLook->hovered = hovered;
}

void GameController::DropPiece(Block& piece) {
  // The drop's cell is worked out once: the placement and the replay both take it.
  const CellIndex at = board ? board->GetTopLeftIndexOfBlock(piece) : CellIndex{-1, -1};
  const int slot = blockList ? blockList->IndexOf(piece) : -1;
  const int points = board ? board->SetSelectedBlock(piece, at) : 0;
  if (points > 0) {
    RecordMove({GridRules::Move::Kind::Place, slot, at});
    CompleteTurn(piece, points);
    return;
  }
  AudioManager::Play(&AudioManager::returned);
  SendBack(piece, 0.5f);
}

void GameController::SendBack(Block& piece, float seconds) {
  GameObject& object = piece.gameObject();
  engine().animations().StopAll(object);
  object.setLocalScale(localScaleOriginal);
  engine().animations().Animate(object, Animation::MoveTo(localPosOriginal).Time(seconds));
}

void GameController::UseMagicHat(Block& piece) {
  AudioManager::Play(&AudioManager::newMagicHat);
  GameData& data = GameData::getSharedGamedata();
  data.numMagicHat = std::max(0, data.numMagicHat - 1);
  UpdateNumMagicHatText();
  if (particleMagicHatApply) particleMagicHatApply->Play();
  RecordMove({GridRules::Move::Kind::Hat, blockList->IndexOf(piece)});
  blockList->ReplaceBlockWithSmallBlock(piece);
  // The saved game keeps its board and score and takes the new tray; without one, a full snapshot.
  if (std::shared_ptr<GameProgressGrid> saved = GetGameProgress()) {
    saved->SaveBlockList(GridSnapshot::SaveBlockList(*blockList.get()));
    SaveGameProgress(saved);
  } else {
    SaveGameProgress(std::make_shared<GameProgressGrid>(GridSnapshot::GetGameProgress(*this)));
  }
}

void GameController::GameOverCheckAfterTouch() {
  if (gameState != GameState::Playing) return;
  CheckGameOVer();
  if (!blockHint) GameOver(false);
}

void GameController::OnApplicationPause(bool paused) {
  // Back from the background mid-drag, the piece is back in its slot at once; it stays remembered.
  if (paused || !draggingMode) return;
  SetHatHovered(false);
  if (GameObject* object = gameObjectToDrag.get()) {
    if (Block* piece = object->GetComponent<Block>()) piece->SetCellAlpha(1);
    engine().animations().StopAll(*object);
    object->setLocalScale(localScaleOriginal);
    object->setPosition(localPosOriginal);
  }
  draggingMode = false;
}

void GameController::RunAnimationAddMagicHat() {
  GameObject* panel = panelNumHatAdd.get();
  if (!panel) return;
  panel->SetActive(true);
  if (textNumHatAdd) textNumHatAdd->color.a = 1;

  panel->setLocalScale(Vec3::One());
  if (textPointsScored) {
    const GameObject& score = textPointsScored->gameObject();
    Vec2 corners[4];
    const Rectangle* rectangle = score.rectangle();
    float height = 0;
    if (rectangle) {
      rectangle->WorldCorners(corners);
      height = corners[2].y - corners[1].y;
    }
    const Vec3 at = score.position();
    panel->setPosition({at.x, at.y + 0.6f * height, at.z});
  }
  panel->setLocalScale(Vec3::One() * 0.5f);
  Animations& animations = engine().animations();
  animations.Animate(*panel, Animation::ScaleTo(Vec3::One()).Time(1.0f).WithEase(Ease::OutElastic));
  if (textNumHatAdd) Utilities::CoroutineFadeOutText(gameObject(), *textNumHatAdd.get(), 1.0f);
  // The canvas lives in the scene, so the hat's screen point is its scene position here.
  const GameObject* hat = magicHat.get();
  const Vec3 target = hat ? hat->position() : panel->position();
  animations.Animate(
      *panel, Animation::MoveTo(target).Delay(0.9f).Time(0.7f).OnComplete(
                  "DidRunAnimationAddMagicHat", gameObject().handle(), [this] { DidRunAnimationAddMagicHat(); }));
  animations.Animate(*panel, Animation::ScaleTo({0, 0, 0}).Delay(0.9f).Time(0.7f));
}

void GameController::DidRunAnimationAddMagicHat() {
  AudioManager::Play(&AudioManager::newMagicHat);
  if (textNumMagicHat)
    engine().animations().Animate(textNumMagicHat->gameObject(),
                                  Animation::ScaleFrom(Vec3::One() * 1.5f).Time(1.5f).WithEase(Ease::OutElastic));
  if (GameObject* panel = panelNumHatAdd.get()) panel->SetActive(false);
  GameData& data = GameData::getSharedGamedata();
  data.numMagicHat = ScoreRules::SaturatingAdd(data.numMagicHat, 1);
  UpdateNumMagicHatText();
  if (particleMagicHatApply) particleMagicHatApply->Play();
}

}  // namespace gridfall
