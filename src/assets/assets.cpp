#include "assets/assets.h"

Font* smallFont = nullptr;
Font* largeFont = nullptr;
Image* lifeImage = nullptr;
Image* gameOverImage = nullptr;
Image* oneUpImage = nullptr;
Image* fuelImage = nullptr;
Image* fireUpImage = nullptr;
Image* rocketImage = nullptr;
Image* missileImage = nullptr;
Image* zokAnim = nullptr;
Image* zokImage = nullptr;
Image* gloopImage = nullptr;
Image* animImage = nullptr;
Image* polvereImage = nullptr;
Image* hudFont = nullptr;
Image* bulletImage = nullptr;
Image* bulletExploImage = nullptr;
Image* esplosioneImage = nullptr;
Image* airShotImage = nullptr;
Image* ufoAnim = nullptr;
Image* ovnixAnim = nullptr;
Image* cautionImage = nullptr;
Image* taraAnim = nullptr;
Image* spaceGhostAnim = nullptr;
Image* verticalPoopImage = nullptr;
Image* poopImage = nullptr;
Image* slimeImg1 = nullptr;
Image* slimeImg2 = nullptr;
Image* slimeImg3 = nullptr;
Image* dragonBitImg1 = nullptr;
Image* dragonBitImg2 = nullptr;
Image* dragonBitImg3 = nullptr;
Image* massoImage = nullptr;
Image* lowRockImage = nullptr;
Image* tallRockImage = nullptr;
Image* palazzoImages[2]{};
Image* taraImages[5]{};
Image* spaceGhostParts[3]{};
Image* frammentoImages[3]{};
float massoProfile[360]{};

// Not built yet: placeholder bodies until this subsystem lands.

#include "platform/platform.h"

int loadAssets() { return 0; }
