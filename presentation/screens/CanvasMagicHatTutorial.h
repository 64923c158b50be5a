// The two-page help of the magic hat: next turns to page 2, and from page 2 closes the screen.
#pragma once

#include "platform/ObjectHandle.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class TextLabel;

class CanvasMagicHatTutorial : public CanvasGame {
 public:
  Ref<TextLabel> textPage;
  ObjectHandle textContent1;
  ObjectHandle textContent2;  // hidden at first
  int page = 1;
  Ref<TextLabel> textNext;  // the next button's text, which says the help ends on the last page

  void ButtonNextPage();
  // The cross and a tap beside the card: closes from either page.
  void ButtonClose();
};

}  // namespace gridfall
