// Pop-up menus: windows with frames and titles, the moving bar and hot letters.
#include "screen/menu.h"

#include <cstring>
#include <string_view>

#include "platform/keys.h"
#include "platform/pc.h"
#include "platform/view_rows.h"
#include "screen/keyboard.h"
#include "screen/video.h"

// Draws pop-up windows from their own cell buffers and runs a highlight bar over their items.
// window_create lays out the buffer and takes a slot in window_table; window_open puts the window
// on window_stack and claims its screen cells in owner_map; menu_choose moves the bar until a key
// ends it. The stack, the table and the map are shared by all windows, so a window must be closed
// before it is destroyed. Overlaps are settled by owner_map, which tells the copy to the screen
// which window a cell belongs to.
Window *window_table[255];
// Indexed by level: 1 is the topmost window, window_stack_depth the lowest, and slot 0 stays
// unused because level 0 means closed.
Window *window_stack[256];
int window_stack_depth = 0;
uint16_t menu_exit_key = 0;
// Holds the number of the window that claims each screen cell, an index into window_table; 0 means
// no window has claimed it.
uint8_t owner_map[owner_rows][owner_cols];

namespace {

// A terminal one row short of the page keeps the topmost shown window in view.
void keep_topmost_in_view() {
  if (window_stack_depth >= 1 && window_stack[1]) view_rows::keep(window_stack[1]->top, window_stack[1]->bottom);
  else view_rows::release();
}

}  // namespace

const MenuColors menu_colors = {menu_item_fg, menu_item_bg, menu_hot_fg, menu_bar_fg, menu_bar_bg};
const FrameStyle menu_frame = {frame_fg, frame_bg, 's', 'd'};
// With no exit keys here, the key loop of a menu using this record ends only by Enter or a hot
// letter.
const MenuKeys menu_keys = {key::home, key::end,  key::up,          key::down,       key::enter,
                            key::pgup, key::pgdn, key::escape_char, key::ctrl_break, nullptr};

namespace {

void buf_set(Window *w, int col, int row, uint8_t ch, uint8_t attr) {
  if (col < 0 || row < 0 || col >= w->width || row >= w->height) return;
  size_t i = (static_cast<size_t>(row) * w->width + col) * 2;
  w->cells[i] = ch;
  w->cells[i + 1] = attr;
}

void buf_attr(Window *w, int col, int row, uint8_t attr) {
  if (col < 0 || row < 0 || col >= w->width || row >= w->height) return;
  w->cells[(static_cast<size_t>(row) * w->width + col) * 2 + 1] = attr;
}

// Writes text into the buffer from (col, row), running on into the next row.
void buf_text(Window *w, int col, int row, std::string_view text, uint8_t attr) {
  int index = row * w->width + col;
  for (char ch : text) {
    if (index >= w->width * w->height) break;
    if (index >= 0) buf_set(w, index % w->width, index / w->width, static_cast<uint8_t>(ch), attr);
    ++index;
  }
}

// Gives -1 when no hot letter is to be drawn: no positions, hot_fg -1, an item past the last, or a
// position outside the item's text. menu_choose reads the positions itself, so with hot_fg -1 the
// letters still choose.
int hot_position(const Window *w, int item) {
  const MenuDefinition *d = w->definition;
  if (!d->hot_positions || w->colors->hot_fg == -1 || item > d->last_item) return -1;
  int p = d->hot_positions[item];
  if (p < 0 || static_cast<size_t>(p) >= std::strlen(d->items[item])) return -1;
  return p;
}

// Changes attributes only, so the item's text stays. The whole row goes back to the item colour
// first, then the hot letter is coloured again on top of it.
void unhighlight(Window *w, int r) {
  const MenuColors *c = w->colors;
  for (int i = 0; i < w->client_width; ++i)
    buf_attr(w, w->client_col + i, w->client_row + r, attr_of(c->item_fg, c->item_bg));
  int p = hot_position(w, r);
  if (p >= 0) buf_attr(w, w->item_col + p, w->item_row + r, attr_of(c->hot_fg, c->item_bg));
}

// Records the row as the current one, which move_bar needs to know what to unhighlight next. The
// bar covers the hot letter's colour too.
void highlight(Window *w, int r) {
  const MenuColors *c = w->colors;
  w->cursor_row = static_cast<int16_t>(r);
  for (int i = 0; i < w->client_width; ++i)
    buf_attr(w, w->client_col + i, w->client_row + r, attr_of(c->bar_fg, c->bar_bg));
}

// A shadow is shifted from its box, which leaves two opposite corners of the rectangle empty. For
// sides 1 and 4 they are the top right and bottom left, for the others the top left and bottom
// right. Unclaimed here, they keep showing what lies beneath.
bool marks_cell(const Window *w, int col, int row) {
  if (!w->shadow) return true;
  bool first_col = col == 0, last_col = col == w->width - 1;
  bool first_row = row == 0, last_row = row == w->height - 1;
  switch (w->shadow->side) {
    case 1:
    case 4:
      return !((last_col && first_row) || (first_col && last_row));
    default:
      return !((first_col && first_row) || (last_col && last_row));
  }
}

void paint_owner(const Window *w) {
  for (int r = 0; r < w->height; ++r)
    for (int c = 0; c < w->width; ++c) {
      int sr = w->top + r, sc = w->left + c;
      if (sr < 0 || sc < 0 || sr >= owner_rows || sc >= owner_cols) continue;
      if (marks_cell(w, c, r)) owner_map[sr][sc] = static_cast<uint8_t>(w->number);
    }
}

void copy_cell_to_screen(const Window *w, int c, int r) {
  int sc = w->left + c, sr = w->top + r;
  if (sc < 0 || sr < 0 || sc >= video.columns || sr >= video.rows) return;
  size_t i = (static_cast<size_t>(r) * w->width + c) * 2;
  video.output_base[(sr * video.columns + sc) * 2] = w->cells[i];
  video.output_base[(sr * video.columns + sc) * 2 + 1] = w->cells[i + 1];
}

void copy_to_screen(const Window *w) {
  // The topmost window without a shadow covers its whole rectangle, so it needs no look at the
  // map. Other windows copy just the cells they own, which keeps a lower one from drawing over a
  // higher one.
  bool whole = w->level == 1 && !w->shadow;
  for (int r = 0; r < w->height; ++r)
    for (int c = 0; c < w->width; ++c) {
      int sr = w->top + r, sc = w->left + c;
      bool own = sr >= 0 && sc >= 0 && sr < owner_rows && sc < owner_cols && owner_map[sr][sc] == w->number;
      if (whole || own) copy_cell_to_screen(w, c, r);
    }
  if (w->level >= 1) move_cursor(w->left + w->client_col, w->top + w->client_row + w->cursor_row);
}

void move_bar(Window *w, int r) {
  unhighlight(w, w->cursor_row);
  highlight(w, r);
  if (w->level > 0) copy_to_screen(w);
}

}  // namespace

// Returns 0, or -1 for a list, -2 for a size that does not fit owner_map and -3 when the table is
// full; on failure the handle stays null. The window keeps the pointer to def, which must outlive
// it, and the item counts are written back into def.
int window_create(Window **handle, MenuDefinition *def, const void *list, int width, int height) {
  *handle = nullptr;
  if (list) return -1;  // scrolling lists are not supported
  int number = 0;
  // Slot 0 is passed over because 0 in owner_map means no owner.
  for (int i = 1; i < 255; ++i)
    if (!window_table[i]) {
      number = i;
      break;
    }
  if (number == 0) return -3;

  bool framed = def->frame != nullptr;
  const ShadowStyle *sh = def->shadow;
  int n = 0, longest = 0;
  while (def->items[n] && def->items[n][0] != '\0') {
    longest = std::max(longest, static_cast<int>(std::strlen(def->items[n])));
    ++n;
  }
  def->last_item = static_cast<int16_t>(n - 1);
  // A given height includes the frame and shadow: 10 rows with a frame and no shadow leave 8 for
  // items. A height of 0 shows all the items.
  int visible = height ? height - (framed ? 2 : 0) - (sh ? 1 : 0) : n;
  def->visible_rows = static_cast<int16_t>(visible < 0 ? 0 : visible);
  // A width of 0 fits the longest item: 12 characters with a frame and no shadow give 14. The
  // title's length is not counted.
  if (width == 0) width = longest + (framed ? 2 : 0) + (sh ? 1 : 0);
  if (height == 0) height = n + (framed ? 2 : 0) + (sh ? 1 : 0);
  if (width <= 0 || height <= 0 || width > owner_cols || height > owner_rows) return -2;

  auto *w = new Window;
  w->cells.assign(static_cast<size_t>(width) * height * 2, 0);
  w->width = static_cast<int16_t>(width);
  w->height = static_cast<int16_t>(height);
  w->number = static_cast<int16_t>(number);
  w->colors = def->colors;
  w->frame = def->frame;
  w->shadow = sh;
  w->definition = def;
  // The first item moves in by one cell for the frame and one more when the shadow lies on the
  // left; the next line does the same for the top.
  w->item_col = static_cast<int16_t>((framed ? 1 : 0) + (sh && (sh->side == 1 || sh->side == 3) ? 1 : 0));
  w->item_row = static_cast<int16_t>((framed ? 1 : 0) + (sh && (sh->side == 1 || sh->side == 2) ? 1 : 0));
  window_table[number] = w;

  int cc = 0, cr = 0, cw = width, ch = height;
  if (sh) {
    uint8_t sch = sh->ch == -1 ? ' ' : static_cast<uint8_t>(sh->ch);
    uint8_t sattr = static_cast<uint8_t>(sh->attribute);
    int hrow = (sh->side <= 2) ? 0 : height - 1;
    int hstart = (sh->side == 1 || sh->side == 3) ? 0 : 1;
    for (int i = 0; i < width - 1; ++i) buf_set(w, hstart + i, hrow, sch, sattr);
    int vcol = (sh->side == 1 || sh->side == 3) ? 0 : width - 1;
    for (int i = 0; i < height - 1; ++i) buf_set(w, vcol, i, sch, sattr);
    cw -= 1;
    ch -= 1;
    if (sh->side == 1) cc = 1, cr = 1;
    if (sh->side == 2) cr = 1;
    if (sh->side == 3) cc = 1;
    w->border_layers += 1;
  }
  if (framed) {
    FrameChars f = frame_chars(def->frame->hstyle, def->frame->vstyle);
    uint8_t fattr = attr_of(def->frame->fg, def->frame->bg);
    // The frame goes around what the shadow left over. A 20 by 10 window with its shadow at the
    // bottom right has a 19 by 9 frame from (0, 0) to (18, 8), and a client area of 17 by 7 at (1,
    // 1).
    int l = cc, t = cr, r = cc + cw - 1, b = cr + ch - 1;
    buf_set(w, l, t, f.c[0], fattr);
    for (int c = l + 1; c < r; ++c) {
      buf_set(w, c, t, f.c[1], fattr);
      buf_set(w, c, b, f.c[1], fattr);
    }
    buf_set(w, r, t, f.c[2], fattr);
    for (int rr = t + 1; rr < b; ++rr) {
      buf_set(w, l, rr, f.c[3], fattr);
      buf_set(w, r, rr, f.c[3], fattr);
    }
    buf_set(w, r, b, f.c[4], fattr);
    buf_set(w, l, b, f.c[5], fattr);
    cc += 1;
    cr += 1;
    cw -= 2;
    ch -= 2;
    w->border_layers += 2;
  }
  w->client_col = static_cast<int16_t>(cc);
  w->client_row = static_cast<int16_t>(cr);
  w->client_width = static_cast<int16_t>(std::max(cw, 0));
  w->client_height = static_cast<int16_t>(std::max(ch, 0));

  if (def->title) {
    int trow = (sh && (sh->side == 1 || sh->side == 2)) ? 1 : 0;
    int tcol = def->title_col;
    if (tcol == -1) tcol = (width - static_cast<int>(std::strlen(def->title))) / 2;
    buf_text(w, tcol, trow, def->title, attr_of(def->title_fg, def->title_bg));
  }
  const MenuColors *c = def->colors;
  for (int r = 0; r < w->client_height; ++r)
    for (int col = 0; col < w->client_width; ++col)
      buf_set(w, cc + col, cr + r, static_cast<uint8_t>(def->fill), attr_of(c->item_fg, c->item_bg));
  for (int i = 0; i < def->visible_rows && i <= def->last_item; ++i) {
    buf_text(w, w->item_col, w->item_row + i, def->items[i], attr_of(c->item_fg, c->item_bg));
    int p = hot_position(w, i);
    if (p >= 0) buf_attr(w, w->item_col + p, w->item_row + i, attr_of(c->hot_fg, c->item_bg));
  }
  // The bar starts on the first item. This touches the buffer alone; the window reaches the screen
  // in window_open.
  highlight(w, 0);
  *handle = w;
  return 0;
}

// Takes only a closed window and returns -1 otherwise. A col or row of -1 centres it: a 20-wide
// window on 80 columns starts at column 30.
int window_open(Window *w, int col, int row, int level) {
  if (!w || w->level != 0) return -1;
  if (level < 1) level = 1;
  if (col == -1) col = (video.columns - w->width) / 2;
  if (row == -1) row = (video.rows - w->height) / 2;
  w->left = static_cast<int16_t>(col);
  w->top = static_cast<int16_t>(row);
  w->right = static_cast<int16_t>(col + w->width - 1);
  w->bottom = static_cast<int16_t>(row + w->height - 1);
  w->screen_offset = static_cast<int16_t>((row * video.columns + col) * 2);
  // A level deeper than the stack puts the window at the bottom, one below the present lowest.
  // With nothing open, level 1 lands here too.
  if (level > window_stack_depth) {
    level = window_stack_depth + 1 > 255 ? 255 : window_stack_depth + 1;
    window_stack[level] = w;
    window_stack_depth = level;
  } else {
    if (window_stack_depth >= 255) return -1;
    // Runs from the lowest window upwards so that each entry is moved before its slot is
    // overwritten.
    for (int l = window_stack_depth; l >= level; --l) {
      window_stack[l + 1] = window_stack[l];
      window_stack[l + 1]->level = static_cast<int16_t>(l + 1);
    }
    window_stack[level] = w;
    ++window_stack_depth;
  }
  w->level = static_cast<int16_t>(level);
  w->page_levels[0] = static_cast<uint8_t>(level);
  // Level 1 is painted last, so where windows overlap the topmost one ends up as the owner.
  for (int l = std::min(level + 1, window_stack_depth); l >= 1; --l) paint_owner(window_stack[l]);
  copy_to_screen(w);
  keep_topmost_in_view();
  return 0;
}

int window_close(Window *w) {
  if (!w || w->level == 0) return -1;
  w->page_levels[0] = 0;
  for (int l = w->level; l < window_stack_depth; ++l) {
    window_stack[l] = window_stack[l + 1];
    window_stack[l]->level = static_cast<int16_t>(l);
  }
  window_stack[window_stack_depth--] = nullptr;
  // The remaining windows claim their cells again before the redraw below, which reads the new
  // owners from the map.
  for (int l = window_stack_depth; l >= 1; --l) paint_owner(window_stack[l]);
  w->level = 0;
  keep_topmost_in_view();
  for (int r = 0; r < w->height; ++r)
    for (int c = 0; c < w->width; ++c) {
      int sr = w->top + r, sc = w->left + c;
      if (sr < 0 || sc < 0 || sr >= owner_rows || sc >= owner_cols) continue;
      int owner = owner_map[sr][sc];
      // A cell that no remaining window claims still holds this window's number, so its own
      // content is copied again; the page beneath is not brought back here.
      const Window *o = owner > 0 ? window_table[owner] : nullptr;
      if (!o) continue;
      int oc = sc - o->left, orr = sr - o->top;
      if (oc < 0 || orr < 0 || oc >= o->width || orr >= o->height) continue;
      copy_cell_to_screen(o, oc, orr);
    }
  return 0;
}

void window_destroy(Window **handle) {
  Window *w = *handle;
  if (!w) return;
  // Closing comes before the slot is cleared and the memory freed, because the redraw still finds
  // windows through window_table.
  if (w->level != 0) window_close(w);
  if (w->number > 0 && w->number < 255 && window_table[w->number] == w) window_table[w->number] = nullptr;
  delete w;
  *handle = nullptr;
}

// Returns the chosen item's index, or -1 for an exit key or a menu with no visible rows. The bar
// wraps: Up on the first row goes to the last, Down on the last to the first.
int menu_choose(Window *w) {
  const MenuDefinition *d = w->definition;
  const MenuKeys *k = d->keys;
  int rows = d->visible_rows;
  if (rows <= 0) return -1;
  for (;;) {
    uint16_t key = read_key_word();
    // Exit keys are tested first, so a definition can make any key end the menu, even one the
    // tests below would use. The list ends at a zero word.
    if (k->exit_keys)
      for (const uint16_t *e = k->exit_keys; *e; ++e)
        if (*e == key) {
          menu_exit_key = key;
          return -1;
        }
    if (key == k->hook1 || key == k->hook2) continue;  // no hook handlers are installed
    if (key == k->home) {
      move_bar(w, 0);
    } else if (key == k->end) {
      move_bar(w, rows - 1);
    } else if (key == k->enter) {
      return w->cursor_row;
    } else if (key == k->up) {
      move_bar(w, w->cursor_row == 0 ? rows - 1 : w->cursor_row - 1);
    } else if (key == k->down) {
      move_bar(w, w->cursor_row >= rows - 1 ? 0 : w->cursor_row + 1);
    } else if (key == k->pgup || key == k->pgdn) {
      // only scrolling lists page
    } else {
      int ch = key::char_of(key);
      // Both letters are compared in upper case, so 'q' and 'Q' choose the same item. If two items
      // share a hot letter, the upper one wins.
      if (ch >= 'a' && ch <= 'z') ch -= 32;
      for (int i = 0; i <= d->last_item && i < rows; ++i) {
        int p = d->hot_positions ? d->hot_positions[i] : -1;
        if (p < 0 || static_cast<size_t>(p) >= std::strlen(d->items[i])) continue;
        int hot = static_cast<unsigned char>(d->items[i][p]);
        if (hot >= 'a' && hot <= 'z') hot -= 32;
        if (hot == ch) {
          // The bar moves to the item before the return, so the screen shows what was chosen.
          move_bar(w, i);
          return i;
        }
      }
    }
  }
}

int run_menu(MenuDefinition *def, int height, int col, int row) {
  Window *w = nullptr;
  window_create(&w, def, nullptr, 0, height);
  // The null handle stands for any failure of window_create, and the caller gets the same -1 as
  // for an exit key.
  if (!w) return -1;
  window_open(w, col, row, 1);
  int choice = menu_choose(w);
  window_close(w);
  window_destroy(&w);
  return choice;
}
