// The pictures the balls draw with, under the names the balls look up: their overlays
// and the number overlays (frame n for ball n). The files are made by makePictures.py
// beside this script; paths are from the game folder.

datablock m2dImageMapDatablock(ballShadowImageMap)
{
   mode = FULL;
   textureName = "pool/images/ballShadow";
};

datablock m2dImageMapDatablock(ballShadingImageMap)
{
   mode = FULL;
   textureName = "pool/images/ballShading";
};

datablock m2dImageMapDatablock(ballEnvOverlayImageMap)
{
   mode = FULL;
   textureName = "pool/images/ballEnvironment";
};

datablock m2dImageMapDatablock(ballSpecularImageMap)
{
   mode = FULL;
   textureName = "pool/images/ballHighlight";
};

datablock m2dImageMapDatablock(ballPocketingShadowImageMap)
{
   mode = FULL;
   textureName = "pool/images/ballPocketing";
};

datablock m2dImageMapDatablock(ballNumbersImageMap)
{
   mode = CELL;
   textureName = "pool/images/ballNumbers";
   cellWidth = 32;
   cellHeight = 32;
};
