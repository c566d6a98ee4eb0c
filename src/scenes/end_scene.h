// The end scene "EndScene", built from resources/scenes/end.json.
#pragma once

void RegisterEndScene();
