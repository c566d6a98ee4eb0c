/*
 * Lists Block in the method table, so it can be called by name.
 */
#include "screens/menu_veil.h"

const sv::MethodTable* MenuVeil::Methods() const {
  static const sv::MethodTable t{SV_METHOD(MenuVeil, Block)};
  return &t;
}
