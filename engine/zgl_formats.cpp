/*
 * Storage for the format registries and the three lookups; each lookup upper-cases the extension
 * first, since entries are keyed in upper case, so "png" and "PNG" find the same reader.
 */
#include "engine/zgl_formats.h"

#include "engine/zgl_utils.h"

namespace zgl {

zglTFormatList<zglTTextureFormat> texFormats;
zglTTextureEffect tex_CalcCustomEffect = nullptr;
zglTFormatList<zglTSoundFormat> sndFormats;
std::vector<zglTVideoDecoder*> videoDecoders;

const zglTTextureFormat* tex_FindFormat(const std::string& Extension) {
  return texFormats.Find(u_StrUp(Extension));
}

const zglTSoundFormat* snd_FindFormat(const std::string& Extension) {
  return sndFormats.Find(u_StrUp(Extension));
}

zglTVideoDecoder* video_FindDecoder(const std::string& Extension) {
  const std::string upper = u_StrUp(Extension);
  // Walks from the back so a later decoder of an extension wins; null entries are skipped.
  for (auto it = videoDecoders.rbegin(); it != videoDecoders.rend(); ++it)
    if (*it && (*it)->Extension == upper) return *it;
  return nullptr;
}

}  // namespace zgl
