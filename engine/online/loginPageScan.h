#pragma once
// Reads what the login page reports from its HTML without a browser: the document's
// title and the "value" attribute of the elements with the result ids. Each text is
// narrowed as the browser's wide texts are (characters above 255 become a space),
// entities undone, and capped at MaxTextBytes; nothing past the page is read.
#include <optional>
#include <string>
#include <string_view>

struct LoginPageScan
{
   static constexpr size_t MaxTextBytes = 255;

   std::string title;
   /// The value attributes of the first element with each id; absent when the element or
   /// its attribute is missing.
   std::optional<std::string> result;
   std::optional<std::string> message;
   std::optional<std::string> token;
   std::optional<std::string> host;
   std::optional<std::string> port;
   std::optional<std::string> proxy;
};

LoginPageScan scanLoginPage(std::string_view html);
