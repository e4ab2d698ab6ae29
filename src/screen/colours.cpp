// The colour roles that come from the colour table: the financial workbook's.
#include "screen/colours.h"

#include "screen/video.h"

WorkbookColours workbook_colours() {
  return {color_yellow, color_blue,      color_white,     color_blue,     color_blue,  color_lightgray,
          color_yellow, color_white,     color_lightcyan, color_lightred, color_lightgreen,
          color_blue,   color_lightgray, color_white,     color_red};
}
