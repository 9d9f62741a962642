/*
 * Builds small PowerPoint decks as maps from zip entry names to bytes, and reads and writes such
 * maps through libzip. MakeDeckParts has a PartsBuilder collect the master, the layout, the slides
 * and last the presentation, along with their relationships and content types. A relationship's id
 * is its position in a list of links, so the order in which links are added must agree with the
 * rId numbers in the XML. The noise functions work on files instead of maps, so that large parts
 * need not be held in memory.
 */
#include "Tests/Support/Presentation/DeckBuilder.h"

#include "Tests/Support/Basics/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <zip.h>

namespace Testing {

namespace {

constexpr int FirstSlideId = 256;
// Timing XML refers to shapes by these ids. They start at 2 because the root group of a shape tree
// has 1.
constexpr int TitleId = 2;
constexpr int BodyId = 3;
constexpr int ClipId = 4;
constexpr int EmuPerPoint = 12'700;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Links = std::vector<std::pair<std::string, std::string>>;

// Declares the prefixes a, p and r on the root, so that the fragments inside can use them.
// `attributes` is put straight after the last declaration and must therefore begin with a space.
std::string element(const std::string& name, const std::string& content, const std::string& attributes = {})
{
    return fmt::format(R"(<p:{0} xmlns:a="{1}/drawingml/2006/main" xmlns:p="{1}/presentationml/2006/main" )"
                       R"(xmlns:r="{1}/officeDocument/2006/relationships"{2}>{3}</p:{0}>)",
        name, "http://schemas.openxmlformats.org", attributes, content);
}

// Numbers the links from 1 in their order: the second pair becomes rId2.
std::string relationships(const Links& links)
{
    std::string xml = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    int number = 0;
    for (const auto& [kind, target] : links) {
        // A kind that is already a full type is written as it is; a short one such as "slide" gets
        // the common prefix.
        const bool isFull = kind.starts_with("http");
        xml += fmt::format(R"(<Relationship Id="rId{}" Target="{}" Type="{}{}"/>)", ++number, target,
            isFull ? "" : "http://schemas.openxmlformats.org/officeDocument/2006/relationships/", kind);
    }
    return xml + "</Relationships>";
}

std::string shapeTree(const std::string& shapes)
{
    return R"(<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)"
        + shapes + "</p:spTree></p:cSld>";
}

// Spans 840 of the slide's 960 points, which leaves 60 on either side: 762000 / 12700 = 60. A call
// with 30 and 90 covers the heights from 30 to 120.
std::string band(int topPoints, int heightPoints)
{
    return fmt::format(R"(<a:xfrm><a:off x="762000" y="{}"/><a:ext cx="10668000" cy="{}"/></a:xfrm>)",
        topPoints * 12700, heightPoints * 12700);
}

// An empty transform leaves the shape without a place of its own, so that it inherits one from the
// layout or the master. An id other than TitleId gives a body, whose idx of 1 ties a slide's body
// to that of its layout.
std::string placeholder(int id, const std::vector<std::string>& texts, const std::string& transform = {})
{
    // A text body needs at least one paragraph, even when there is no text.
    std::string paragraphs = texts.empty() ? "<a:p/>" : "";
    // Sizes are in hundredths of a point, so the text has 36 points. It is inserted unchanged, as
    // XML.
    for (const std::string& text : texts)
        paragraphs += fmt::format(R"(<a:p><a:r><a:rPr sz="3600"/><a:t>{}</a:t></a:r></a:p>)", text);
    return fmt::format(
        R"(<p:sp><p:nvSpPr><p:cNvPr id="{}" name="{}"/><p:cNvSpPr/><p:nvPr><p:ph {}/></p:nvPr></p:nvSpPr>)"
        "<p:spPr>{}</p:spPr><p:txBody><a:bodyPr/>{}</p:txBody></p:sp>",
        id, id == TitleId ? "タイトル" : "本文", id == TitleId ? R"(type="title")" : R"(type="body" idx="1")",
        transform, paragraphs);
}

// As a presentation program stores a video: the file, once as media and once as a link, and its poster picture.
std::string clipShape()
{
    // The ids rId2 to rId4 are fixed here and rely on AddSlide to add the media, video and image
    // links in that order. The doubled braces come out as single ones after formatting.
    return fmt::format(
        R"(<p:pic><p:nvPicPr><p:cNvPr id="{}" name="clip"><a:hlinkClick r:id="" action="ppaction://media"/></p:cNvPr>
        <p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr><p:nvPr><a:videoFile r:link="rId3"/><p:extLst>
          <p:ext uri="{{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}}">
            <p14:media xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" r:embed="rId2"/>
          </p:ext></p:extLst></p:nvPr></p:nvPicPr>
        <p:blipFill><a:blip r:embed="rId4"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>
        <p:spPr><a:xfrm><a:off x="{}" y="{}"/><a:ext cx="{}" cy="{}"/></a:xfrm><a:prstGeom prst="rect"/></p:spPr></p:pic>)",
        ClipId, ClipPlace::Left * EmuPerPoint, ClipPlace::Top * EmuPerPoint, ClipPlace::Width * EmuPerPoint,
        ClipPlace::Height * EmuPerPoint);
}

std::string clipTiming()
{
    // The main sequence has one click step, whose command plays the clip from its start; the video
    // node after it describes the clip's playback. Both name the clip by its shape id. The raw
    // string needs its own delimiter because the command's closing parenthesis and quote would end
    // a plain one.
    return fmt::format(R"xml(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot">
        <p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq">
          <p:childTnLst><p:par><p:cTn fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>
            <p:par><p:cTn fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>
              <p:par><p:cTn presetID="1" presetClass="mediacall" fill="hold" nodeType="clickEffect">
                <p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst><p:cmd type="call" cmd="playFrom(0.0)">
                  <p:cBhvr><p:cTn dur="1" fill="hold"/><p:tgtEl><p:spTgt spid="{0}"/></p:tgtEl></p:cBhvr></p:cmd>
                </p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par>
          </p:childTnLst></p:cTn></p:seq>
        <p:video><p:cMediaNode vol="80000"><p:cTn fill="hold" display="0"><p:stCondLst><p:cond delay="indefinite"/>
          </p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid="{0}"/></p:tgtEl></p:cMediaNode></p:video>
        </p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>)xml",
        ClipId);
}

// Puts the parts in the order that the slide schema demands: shapes, then transition, then timing.
// `soundLink` is the id of the sound's relationship, or empty for none.
std::string slideXml(const TestSlide& slide, const std::string& soundLink)
{
    std::string xml = shapeTree((slide.title.empty() ? "" : placeholder(TitleId, {slide.title}))
        + (slide.body.empty() ? "" : placeholder(BodyId, slide.body)) + (slide.clip.empty() ? "" : clipShape())
        + slide.moreShapes);
    const std::string sound = soundLink.empty()
        ? ""
        : fmt::format(R"(<p:sndAc><p:stSnd><p:snd r:embed="{}" name="sound.wav"/></p:stSnd></p:sndAc>)", soundLink);
    // The duration is an extension attribute in milliseconds, so 1.5 seconds become 1500. A reader
    // that does not know p14 takes the fallback, a fade without that duration; the sound is in
    // both.
    if (slide.transitionSeconds > 0) {
        xml += fmt::format(
            R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">
            <mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">
              <p:transition p14:dur="{0:.0f}"><p:fade/>{1}</p:transition></mc:Choice>
            <mc:Fallback><p:transition><p:fade/>{1}</p:transition></mc:Fallback></mc:AlternateContent>)",
            slide.transitionSeconds * 1000, sound);
    } else if (!sound.empty()) {
        // A sound can only be stored inside a transition, so without a duration it gets a bare
        // one.
        xml += "<p:transition>" + sound + "</p:transition>";
    }
    if (!slide.clip.empty()) {
        xml += clipTiming();
    } else if (slide.buildsBody) {
        // Paragraphs count from 1 here: a body of three gives one click each for 1, 2 and 3.
        std::vector<std::string> clicks;
        while (clicks.size() < slide.body.size())
            clicks.push_back(MakeEffect("clickEffect", BodyId, static_cast<int>(clicks.size()) + 1));
        xml += MakeTiming(clicks);
    }
    return element("sld", xml + slide.moreElements, slide.isHidden ? R"( show="0")" : "");
}

// Gathers the parts of one deck. Content types pile up in m_overrides with each Add and reach the
// package only in Finish, which therefore has to come last.
class PartsBuilder {
public:
    // Stores a part and its relationships where the package format looks for them: "slide1.xml" in
    // "ppt/slides" has its links in "ppt/slides/_rels/slide1.xml.rels". Link targets are relative
    // to `folder`. Use each name once, as a second call would add a second content type for it.
    void Add(const std::string& folder, const std::string& name, const std::string& type, const std::string& xml,
        const Links& links)
    {
        m_parts[fmt::format("{}/{}", folder, name)] = xml;
        m_parts[fmt::format("{}/_rels/{}.rels", folder, name)] = relationships(links);
        m_overrides
            += fmt::format(R"(<Override PartName="/{}/{}" )"
                           R"(ContentType="application/vnd.openxmlformats-officedocument.presentationml.{}+xml"/>)",
                folder, name, type);
    }

    // The title's place comes from the master and the body's from the layout.
    void AddTemplates()
    {
        // The rId1 in the layout list is the single link below. The layout's id follows the
        // master's 2147483648 in MakeDeckParts, as masters and layouts share one range of ids and
        // may not repeat any.
        Add("ppt/slideMasters", "slideMaster1.xml", "slideMaster",
            element("sldMaster",
                shapeTree(placeholder(TitleId, {}, band(30, 90)) + placeholder(BodyId, {}, band(130, 380)))
                    + R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>)"),
            {{"slideLayout", "../slideLayouts/slideLayout1.xml"}});
        // The title has no transform and so keeps the master's, while the body's own band, from
        // 150 to 490 points, replaces the master's 130 to 510.
        Add("ppt/slideLayouts", "slideLayout1.xml", "slideLayout",
            element("sldLayout", shapeTree(placeholder(TitleId, {}) + placeholder(BodyId, {}, band(150, 340)))),
            {{"slideMaster", "../slideMasters/slideMaster1.xml"}});
    }

    // Links are added in a set order: layout, clip, sound, notes. Only the clip's ids are fixed in
    // XML, so its links must stay directly after the layout's.
    void AddSlide(const TestSlide& slide, const std::string& name)
    {
        // The clip's shape refers to the three links after the layout's.
        Links links = {{"slideLayout", "../slideLayouts/slideLayout1.xml"}};
        if (!slide.clip.empty()) {
            // "slide1.xml" gives "slide1", which keeps the media of different slides apart.
            const std::string stem = name.substr(0, name.find('.'));
            const std::string media = "../media/" + stem + ".mp4";
            m_parts["ppt/media/" + stem + ".mp4"] = slide.clip;
            m_parts["ppt/media/" + stem + ".png"] = slide.clipPoster;
            links.insert(links.end(),
                {{"http://schemas.microsoft.com/office/2007/relationships/media", media}, {"video", media},
                    {"image", "../media/" + stem + ".png"}});
        }
        // The sound's number depends on what precedes it: rId2 without a clip, rId5 with one.
        std::string soundLink;
        if (!slide.transitionSound.empty()) {
            const std::string media = "../media/" + name.substr(0, name.find('.')) + ".wav";
            // Targets begin with "../media/", but entry names do not, so only the file name is
            // taken over.
            m_parts["ppt/media/" + media.substr(media.rfind('/') + 1)] = slide.transitionSound;
            links.emplace_back("audio", media);
            soundLink = fmt::format("rId{}", links.size());
        }
        if (!slide.notes.empty()) {
            // The notes page has the slide's file name in a folder of its own, and the two link to
            // each other.
            links.emplace_back("notesSlide", "../notesSlides/" + name);
            Add("ppt/notesSlides", name, "notesSlide", element("notes", shapeTree(placeholder(BodyId, slide.notes))),
                {{"slide", "../slides/" + name}});
        }
        // The slide comes last because its XML needs the sound's id and its links must be
        // complete.
        Add("ppt/slides", name, "slide", slideXml(slide, soundLink), links);
    }

    DeckParts Finish()
    {
        // A reader starts from this relationship to find the presentation. Relationships and media
        // get their content type by extension, the XML parts by the overrides gathered in Add.
        m_parts["_rels/.rels"] = relationships({{"officeDocument", "ppt/presentation.xml"}});
        m_parts["[Content_Types].xml"] = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
            <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
            <Default Extension="mp4" ContentType="video/mp4"/><Default Extension="wav" ContentType="audio/wav"/><Default Extension="png" ContentType="image/png"/>)"
            + m_overrides + "</Types>";
        return m_parts;
    }

private:
    DeckParts m_parts;
    std::string m_overrides;
};

// Never answers null: a failure to open throws. The deleter drops pending changes, so an archive
// reaches the disk only through zip_close, after whose success the caller must release the
// pointer.
Archive openArchive(const std::string& file, int flags)
{
    Archive archive(zip_open(file.c_str(), flags, nullptr), zip_discard);
    if (!archive)
        throw std::runtime_error("cannot open " + file);
    return archive;
}

}

// Sets the target's visibility when the effect runs. Paragraphs count from 1 here but from 0 in
// the XML, so 2 gives the range 1 to 1; with 0 the whole shape is the target.
std::string MakeEffect(const std::string& nodeType, int shapeId, int paragraph, int milliseconds)
{
    return fmt::format(R"(<p:par><p:cTn presetID="1" presetClass="entr" fill="hold" nodeType="{}">
        <p:stCondLst><p:cond delay="0"/></p:stCondLst>
        <p:childTnLst><p:set><p:cBhvr><p:cTn dur="{}" fill="hold"/><p:tgtEl><p:spTgt spid="{}">{}</p:spTgt></p:tgtEl>
          <p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>
          <p:to><p:strVal val="visible"/></p:to></p:set></p:childTnLst></p:cTn></p:par>)",
        nodeType, milliseconds, shapeId,
        paragraph > 0 ? fmt::format(R"(<p:txEl><p:pRg st="{0}" end="{0}"/></p:txEl>)", paragraph - 1) : "");
}

// Each group becomes one step. Its outer node has an indefinite delay and so waits for the click;
// the inner one has a delay of 0 and starts the group's effects with it.
std::string MakeTiming(const std::vector<std::string>& groups)
{
    std::string xml;
    for (const std::string& effects : groups) {
        xml += fmt::format(
            R"(<p:par><p:cTn fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>
            <p:par><p:cTn fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>
              <p:childTnLst>{}</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par>)",
            effects);
    }
    return fmt::format(R"(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot">
        <p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq">
          <p:childTnLst>{}</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>)",
        xml);
}

DeckParts MakeDeckParts(const std::vector<TestSlide>& slides)
{
    PartsBuilder builder;
    builder.AddTemplates();
    // The master must be the first link, as the presentation names it rId1. The first slide is
    // thus rId2.
    Links links = {{"slideMaster", "slideMasters/slideMaster1.xml"}};
    std::string slideIds;
    for (int index = 0; const TestSlide& slide : slides) {
        const std::string name = fmt::format("slide{}.xml", index + 1);
        builder.AddSlide(slide, name);
        links.emplace_back("slide", "slides/" + name);
        // The slide's link was just added, so the list's size is its number. Without an id of its
        // own the third slide gets 256 + 2 = 258; ids given by a test must not collide with such
        // defaults.
        slideIds += fmt::format(
            R"(<p:sldId id="{}" r:id="rId{}"/>)", slide.id ? slide.id : FirstSlideId + index, links.size());
        ++index;
    }
    // Written after the loop, when the links and slide ids are complete. The slide size is 960 x
    // 540 points in EMU: 960 * 12700 = 12192000.
    builder.Add("ppt", "presentation.xml", "presentation.main",
        element("presentation",
            fmt::format(R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>
            <p:sldIdLst>{}</p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/>)",
                slideIds)),
        links);
    return builder.Finish();
}

DeckParts ReadParts(const std::string& file)
{
    const Archive archive = openArchive(file, ZIP_RDONLY);
    DeckParts parts;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t status;
        zip_stat_index(archive.get(), index, 0, &status);
        // Declared inside the loop, so that the entry is closed before the archive it belongs to.
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
            zip_fopen_index(archive.get(), index, 0), zip_fclose);
        // The size is that of the uncompressed bytes, so one read has room for the whole entry.
        std::string& bytes = parts[status.name] = std::string(status.size, '\0');
        if (!entry || zip_fread(entry.get(), bytes.data(), bytes.size()) < 0)
            throw std::runtime_error("cannot read " + file);
    }
    return parts;
}

std::string WriteParts(const std::string& file, const DeckParts& parts)
{
    // Truncating drops the entries of an existing file, so that the result holds just `parts`.
    Archive archive = openArchive(file, ZIP_CREATE | ZIP_TRUNCATE);
    // libzip keeps pointers to the bytes and reads them in zip_close, so `parts` must stay
    // unchanged until then.
    for (const auto& [name, bytes] : parts)
        zip_file_add(archive.get(), name.c_str(), zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0), 0);
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error("cannot write " + file);
    // A successful zip_close has freed the archive, and the deleter must not free it again. After
    // a failure it still exists, and the deleter discards it.
    std::ignore = archive.release();
    return file;
}

std::string WriteDeck(const std::string& file, const std::vector<TestSlide>& slides)
{
    return WriteParts(file, MakeDeckParts(slides));
}

void WriteNoiseFile(const std::string& file, std::uint64_t bytes, std::string_view start)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(start.data(), static_cast<std::streamsize>(start.size()));
    // Seeded with the count, so the same count gives the same bytes on each run.
    std::mt19937_64 random(bytes);
    std::vector<std::uint64_t> chunk(1 << 17); // 1 MiB
    // Also ends when a write fails, such as on a full disk; the check after the loop then throws.
    // For 1.5 MiB the rounds write 1 MiB and 0.5 MiB, and for 0 bytes the file holds only `start`.
    for (std::uint64_t left = bytes; left > 0 && stream;) {
        std::ranges::generate(chunk, std::ref(random));
        const auto count = std::min<std::uint64_t>(left, chunk.size() * sizeof chunk[0]);
        stream.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(count));
        left -= count;
    }
    // Flushing brings out write errors that the stream's buffer would hide until it is closed.
    if (!stream.flush())
        throw std::runtime_error("cannot write " + file);
}

std::string AddStoredNoise(
    const std::string& file, const std::string& part, std::uint64_t bytes, std::string_view start)
{
    const std::string noise = file + ".noise";
    WriteNoiseFile(noise, bytes, start);
    // Without flags the deck has to exist already.
    Archive archive = openArchive(file, 0);
    const zip_int64_t index = zip_file_add(
        archive.get(), part.c_str(), zip_source_file(archive.get(), noise.c_str(), 0, 0), ZIP_FL_OVERWRITE);
    // The steps run in order and stop at the first failure, so the deck is rewritten only when the
    // part was both added and set to be stored.
    const bool isWritten = index >= 0 && zip_set_file_compression(archive.get(), index, ZIP_CM_STORE, 0) == 0
        && zip_close(archive.get()) == 0;
    if (isWritten)
        std::ignore = archive.release();
    // zip_close reads the noise file, so it can be removed only now. This comes before the throw
    // so that a failure leaves no noise behind.
    std::remove(noise.c_str());
    if (!isWritten)
        throw std::runtime_error("cannot add " + part + " to " + file);
    return file;
}

std::string GetSampleDeckPath()
{
    return GetBuiltPath("samples/Sample.pptx");
}

}
