// Makes the title and end screens' behaviour classes known to the scene data.
#pragma once

void RegisterScreenComponents();
