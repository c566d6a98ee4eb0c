// The title scene "Title", the program's first scene, built from
// resources/scenes/title.json. No operation of the game loads it again.
#pragma once

void RegisterTitleScene();
