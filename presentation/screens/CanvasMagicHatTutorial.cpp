// Turns the help's page, or closes it from the last page.
#include "presentation/screens/CanvasMagicHatTutorial.h"

#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace gridfall {

void CanvasMagicHatTutorial::ButtonNextPage() {
  page = page + 1;
  if (page == 2) {
    if (GameObject* first = textContent1.get()) first->SetActive(false);
    if (GameObject* second = textContent2.get()) second->SetActive(true);
    if (textPage) textPage->text = "2/2";
    if (textNext) textNext->text = "Got it";
    return;
  }
  ButtonClose();
}

void CanvasMagicHatTutorial::ButtonClose() {
  if (!isClosing()) HidePanelMain();
}

}  // namespace gridfall
