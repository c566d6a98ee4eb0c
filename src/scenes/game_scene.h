// The play scene "GameScene", built from resources/scenes/game.json.
#pragma once

void RegisterGameScene();
