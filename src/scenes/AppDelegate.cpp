/*
 * Sizes the GL context, starts the game and halts or resumes it with the app. Launch prepares
 * everything the scenes lean on before it runs the first one: window, design resolution, frame
 * interval, dialogs and the duel's way back to the hub.
 */
#include "scenes/AppDelegate.h"

#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "engine/platform/App.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneLogo.h"
#include "scenes/SceneTop.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/ScreenSize.h"
#include "ui/ToolkitDialogs.h"

engine::ContextAttributes AppDelegate::contextAttributes() const {
  engine::ContextAttributes attributes;
  attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  return attributes;
}

bool AppDelegate::onLaunch() {
  engine::App& app = engine::App::shared();
  // A window that is already open is kept, so the title is used only when launch opens one itself.
  if (!app.window()) app.openWindow(kWindowTitle);
  engine::Stage& stage = engine::Stage::instance();
  ScreenSize::getInstance().setDesignResolutionSize(stage.view());
  stage.view().setFrameInterval(kFrameInterval);
  stage.view().setShowStats(false);
  installToolkitDialogs();
  // The duel sits below the scenes and reaches the hub only through this factory.
  DuelHubReturn::setHubFactory(&SceneTop::createScene);
  stage.runFirst(SceneLogo::createScene());
  return true;
}

void AppDelegate::onBackground() {
  engine::Stage::instance().stopDrawing();
  engine::Stage::instance().pause();
}

// Undoes onBackground in reverse order, then lets the player status catch up.
void AppDelegate::onForeground() {
  engine::Stage::instance().resume();
  engine::Stage::instance().startDrawing();
  GameStatus::getInstance().playerStatus.runTimeRecover();
}
