// The one SVG writer: what it writes for each element, its numbers and its escaping.

#include "output/svg.h"

#include <gtest/gtest.h>

TEST(Svg, WritesEachElementInOrderWithWholeNumbersBare) {
  // The third argument lands in the root tag as it stands, quotes included, so it must already be
  // valid attributes.
  TSvgWriter svg(30, 20, "shape-rendering=\"crispEdges\"");
  svg.Rect(0, 0, 30, 20, 0x000000);
  // Fractions get two decimals: 1.5 becomes 1.50, and 3.125, an exact tie in binary, goes to the
  // even digit as 3.12.
  svg.Rect(1.5, 2.25, 3.125, 4, 0xFF0000);
  svg.Polyline({{0, 1}, {2.5, 3}}, 0x00FF00, "4 3");
  // The colour of a circle goes to its stroke and the fill is none, where a rectangle is filled.
  svg.Circle(5, 6.75, 4, 0xFFFFFF);
  EXPECT_EQ(svg.Finish(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" "
            "viewBox=\"0 0 30 20\" shape-rendering=\"crispEdges\">\n"
            "<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" fill=\"#000000\"/>\n"
            "<rect x=\"1.50\" y=\"2.25\" width=\"3.12\" height=\"4\" fill=\"#FF0000\"/>\n"
            "<polyline fill=\"none\" stroke=\"#00FF00\" stroke-width=\"1\" "
            "stroke-dasharray=\"4 3\" points=\"0,1 2.50,3 \"/>\n"
            "<circle cx=\"5\" cy=\"6.75\" r=\"4\" fill=\"none\" stroke=\"#FFFFFF\"/>\n"
            "</svg>\n");
}

// A text is the user's: markup in it stays text, and umlauts stay as they are.
TEST(Svg, TextIsEscapedAndKeepsItsUtf8) {
  TSvgWriter svg(10, 10);
  // An ampersand must not be escaped again after the other characters, or < would end as &amp;lt;
  // instead of &lt;.
  svg.Text(1, 2, "end", 0xC0C0C0, "Tahoma, sans-serif", 10,
           "Größe <61> & \"Fläche\" </text><script/>");
  const std::string document = svg.Finish();
  EXPECT_NE(document.find("<text x=\"1\" y=\"2\" text-anchor=\"end\" fill=\"#C0C0C0\" "
                          "font-family=\"Tahoma, sans-serif\" font-size=\"10px\">"
                          "Größe &lt;61&gt; &amp; &quot;Fläche&quot; &lt;/text&gt;&lt;script/&gt;"
                          "</text>\n"),
            std::string::npos)
      << document;
  // The search above shows that the escaped text is there; this one shows that no raw tag stands
  // beside it.
  EXPECT_EQ(document.find("<script"), std::string::npos);
}
