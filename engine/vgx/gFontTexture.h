#pragma once
// Font sheets become textures: the texture manager installs these functions into the
// sheets' hooks when it is created. They stay installed; while no manager exists a
// sheet gets no texture and a sheet that goes away only drops its handle.
namespace FontSheetTextureLink
{
void install();
} // namespace FontSheetTextureLink
