/*
 * Defines the shared colours, which the skins refer to by address, so a changed value reaches each
 * skin using it.
 */
#include "screens/ui_colours.h"

const Colour kColourStyleBlack(0, 0, 0);
const Colour kColourStyleWhite(255, 255, 255);
const Colour kColourStyleRed(255, 0, 0);
const Colour kColourDarkRed(153, 0, 0);
const Colour kColourStyleNone(255, 0, 255);
const Colour kColourPanelBlue(202, 221, 230);
const Colour kColourPanelDarkBlue(170, 189, 200);
const Colour kColourPanelPaleBlue(239, 243, 247);
