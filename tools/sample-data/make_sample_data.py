#!/usr/bin/env python3
"""Writes the invented sample guide of Velmora: the choice lists and listings
(data/lookups.sql, data/ombry.sql), the walking tours (data/tours.json,
data/assets/) and the sample site (data/sample-site/). Output is deterministic.

    make_sample_data.py            SQL, JSON, HTML and PNG files
    make_sample_data.py --media    also the listing pictures (JPEG, needs cjpeg)
                                   and the narration files (MP3, needs lame)

The generated files are kept in the repository; the build does not run this.
"""
import calendar
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
SITE = os.path.join(DATA, "sample-site")
SITE_ADDRESS = "http://127.0.0.1:8765"

CENTER_LAT = 29.957597
CENTER_LNG = -90.062853
MILES_PER_DEG_LAT = 69.167


class Rng:
    """splitmix64: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() / 2.0**64)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]


# Choice lists -----------------------------------------------------------------

LISTING_CATEGORIES = ["Dining", "Accommodations", "Nightlife", "Attractions", "Shopping", "Tours"]
NEIGHBORHOODS = ["Lantern Quarter", "Saltreed", "Ferrowharf", "Cobbler's Row", "Bellhollow",
                 "Marigold Flats", "Tidewell", "Quillon Heights", "Orvane Park"]
CUISINES = ["Seafood", "Creole", "Italian", "Vietnamese", "Barbecue", "Bakery & Café", "Mexican",
            "Vegetarian", "Steakhouse", "Japanese", "Mediterranean", "Cajun"]
OPEN_FOR = ["Breakfast", "Brunch", "Lunch", "Dinner", "Late Night"]
PRICE_RANGES = ["$", "$$", "$$$", "$$$$"]
ACCOMMODATION_TYPES = ["Hotel", "Bed & Breakfast", "Guest House", "Boutique Hotel", "Inn", "Hostel", "Suites"]
AMENITIES = ["Pool", "Free Wi-Fi", "Parking", "Fitness Room", "Pets Allowed", "Restaurant On Site",
             "Courtyard", "Airport Shuttle", "Accessible Rooms"]
NIGHTLIFE_FEATURES = ["Live Music", "Dance Floor", "Jazz", "Brass Band", "Cocktail Lounge", "Karaoke",
                      "Sports Bar", "Outdoor Patio", "Comedy"]
ATTRACTION_TYPES = ["Museum", "Park & Garden", "Historic Site", "Gallery", "Cemetery", "Family Fun",
                    "Architecture", "Music Hall", "Zoo & Aquarium"]
SHOPPING_TYPES = ["Antiques", "Art & Crafts", "Books", "Fashion", "Food & Spices", "Gifts & Souvenirs",
                  "Jewelry", "Markets", "Music & Records"]
TOUR_TYPES = ["Walking", "Bus", "Boat", "Ghost & Haunted", "Wetlands", "Food & Cocktail", "Bicycle", "Carriage"]
# Event categories; id 7 twice on purpose (the later row names the category).
EVENT_CATEGORIES = [(1, "Music"), (2, "Festivals"), (3, "Food & Drink"), (4, "Arts"), (5, "Family"),
                    (6, "Sports"), (7, "Nightlife"), (7, "Concerts"), (8, "Theatre"), (9, "Tours & Talks")]

# Invented words for names and streets.
SYLLABLES_A = ["Vel", "Quil", "Zan", "Orv", "Bel", "Tam", "Rask", "Ivo", "Lum", "Cal", "Dra", "Fen",
               "Gor", "Hal", "Jast", "Kel", "Nim", "Pel", "Sor", "Tov", "Ul", "Wren", "Yar", "Mab"]
SYLLABLES_B = ["ane", "ette", "ish", "by", "wick", "ley", "ara", "ine", "ock", "usk", "iel", "omme",
               "aro", "eth", "ova", "undy"]
STREET_SUFFIXES = ["Street", "Avenue", "Lane", "Row", "Walk", "Boulevard", "Court", "Way"]

NAME_PATTERNS = {
    1: ["{W}'s Kitchen", "Café {W}", "{W} Oyster Room", "The {W} Table", "{W} & Daughters Grill",
        "{W} Noodle House", "Chez {W}", "{W} Smokehouse", "{W} Bakehouse", "{W} Supper Club"],
    2: ["Hotel {W}", "The {W} Inn", "{W} House", "{W} Suites", "{W} Courtyard Rooms", "Maison {W}",
        "{W} Guest Cottage", "The {W} Arms"],
    3: ["{W} Lounge", "The {W} Tap", "Club {W}", "{W} Jazz Cellar", "{W} Brass Hall", "The {W} Room",
        "{W} Rooftop", "{W} Social"],
    4: ["{W} Museum of Curiosities", "{W} Gardens", "The {W} House Museum", "{W} Gallery",
        "{W} Lighthouse", "{W} Music Hall", "{W} Aquarium", "Old {W} Cemetery"],
    5: ["{W} Antiques", "{W} Books", "{W} Market Hall", "{W} Spice Merchants", "{W} Threads",
        "{W} Records", "{W} Jewelers", "{W} Curio Shop"],
    6: ["{W} Walking Tours", "{W} Riverboats", "{W} Ghost Walks", "{W} Wetland Skiffs",
        "{W} Carriage Company", "{W} Bicycle Tours", "{W} Tasting Tours", "{W} Trolley Rides"],
}

DESCRIPTIONS = {
    1: ["Slow-simmered stews &amp; <b>fresh bread</b> every morning.",
        "A neighbourhood caf&eacute; &mdash; the kind where the staff remember your order.",
        "<p>Charcoal-grilled fish, pickled greens and a long&nbsp;bar.</p>",
        "Family recipes from three generations.<br/>Reservations for six or more.",
        "<i>Late suppers</i> under the lantern-lit arcade &amp; a courtyard out back."],
    2: ["Quiet rooms above a <b>shaded courtyard</b>, a short walk from the river.",
        "A restored warehouse hotel &mdash; brick walls, tall windows, good coffee.",
        "<p>Six guest rooms, a porch swing and breakfast&nbsp;included.</p>",
        "Rooftop pool &amp; bar with views over the old quarter.",
        "Caf&eacute;-au-lait mornings and a library for rainy afternoons."],
    3: ["<b>Brass bands</b> Thursday to Sunday &amp; a dance floor that fills early.",
        "A narrow bar with a long memory &mdash; and a longer cocktail list.",
        "<p>Small stage, big sound: local jazz every&nbsp;night.</p>",
        "Karaoke on Tuesdays, trivia on Wednesdays.<br/>Patio open late.",
        "Cocktails by the river; <i>no cover</i> before nine."],
    4: ["A cabinet of oddities collected by a river captain &amp; his heirs.",
        "<p>Winding paths, a lily pond and a glasshouse&nbsp;of ferns.</p>",
        "The city's oldest stone house &mdash; guided visits on the hour.",
        "Rotating shows of local painters and <b>printmakers</b>.",
        "Concerts under a painted dome; caf&eacute; in the lobby."],
    5: ["Three floors of furniture, maps &amp; oddments.",
        "<p>New and used books, with a reading&nbsp;corner.</p>",
        "Spice blends ground to order &mdash; ask for a sample.",
        "<b>Hand-made</b> jewellery from local makers.",
        "Vinyl, cassettes and a listening booth.<br/>Open Sundays."],
    6: ["Two-hour strolls through the old quarter with a storyteller &amp; a lantern.",
        "<p>Paddle-wheel cruises at noon and&nbsp;sunset.</p>",
        "Flat-bottom skiffs into the wetlands &mdash; herons guaranteed.",
        "Ghost walks after dark; <i>not for the faint of heart</i>.",
        "Tastings at five kitchens in one afternoon, caf&eacute; stop included."],
}


def invented_word(rng):
    return rng.pick(SYLLABLES_A) + rng.pick(SYLLABLES_B)


def sql_text(value):
    if value is None:
        return "NULL"
    if isinstance(value, (int, float)):
        return repr(value)
    return "'" + str(value).replace("'", "''") + "'"


def point_at(rng, miles):
    bearing = rng.uniform(0, 2 * math.pi)
    dlat = miles * math.cos(bearing) / MILES_PER_DEG_LAT
    dlng = miles * math.sin(bearing) / (MILES_PER_DEG_LAT * math.cos(math.radians(CENTER_LAT)))
    return round(CENTER_LAT + dlat, 6), round(CENTER_LNG + dlng, 6)


def distance_class(i):
    """Mostly within 1 mile or 1 to 3 miles; every tenth 5 to 30 miles out."""
    if i % 10 == 7:
        return (5.0, 30.0)
    return (0.05, 1.0) if i % 2 == 0 else (1.05, 3.0)


# Listings ------------------------------------------------------------------------

NORMAL_PER_CATEGORY = 44
TYPE_LISTS = {  # category -> (link table, id column, number of choices)
    1: ("restaurantcuisines", "CuisineID", len(CUISINES)),
    2: ("accommodations", "AccommodationTypeID", len(ACCOMMODATION_TYPES)),
    3: ("nightlifenightlifefeatures", "NightlifeFeatureID", len(NIGHTLIFE_FEATURES)),
    4: ("attractionattractiontypes", "AttractionTypeID", len(ATTRACTION_TYPES)),
    5: ("shoppingshoppingtypes", "ShoppingTypeID", len(SHOPPING_TYPES)),
    6: ("tourtourtypes", "TourTypeID", len(TOUR_TYPES)),
}


def make_listings():
    """Returns (listings, links): listings as dicts keyed by column, links as
    (table, LocationID, choice id) triples."""
    listings, links = [], []
    used_names = set()
    for cat in range(1, 7):
        rng = Rng(1000 + cat)
        base = cat * 1000
        for i in range(1, NORMAL_PER_CATEGORY + 1):
            lid = base + i
            while True:
                name = rng.pick(NAME_PATTERNS[cat]).replace("{W}", invented_word(rng))
                if name.lower() not in used_names:
                    used_names.add(name.lower())
                    break
            if i == 8:
                name = name.lower()           # mixed case: sorts among the others only without case
            elif i == 9:
                name = name.upper()
            lo, hi = distance_class(i)
            lat, lng = point_at(rng, rng.uniform(lo, hi))
            if i == 5:
                lat, lng = None, None         # no position
            elif i == 6:
                lat, lng = "n/a", "n/a"       # not numeric
            elif i == 7:
                lng = ""                      # one side missing as an empty text
            street = invented_word(rng) + " " + rng.pick(STREET_SUFFIXES)
            neighborhood = (i * 5 + cat) % len(NEIGHBORHOODS) + 1
            if i == 14:
                neighborhood = 0
            elif i == 15:
                neighborhood = None
            elif i == 16:
                neighborhood = 77                # no such neighbourhood
            phone = "(555) 555-%04d" % (100 + (lid * 7) % 100)
            toll_free = ""
            if i == 17:
                phone, toll_free = "", "1-800-555-%04d" % (100 + i)
            elif i == 18:
                phone, toll_free = None, "1-888-555-%04d" % (100 + i)
            elif i == 19:
                phone = ""
            elif i % 6 == 0:
                toll_free = "1-877-555-%04d" % (100 + i)
            slug = "".join(ch for ch in name.lower() if ch.isalnum())
            website = "www.%s.example" % slug
            if i == 20:
                website = "n/a"                  # three characters: no website
            elif i == 21:
                website = "v.ex"                 # four characters
            elif i == 22:
                website = "http://www.%s.example/visit" % slug
            elif i % 7 == 3:
                website = ""
            if cat == 4:
                price = i % 2
            elif cat == 6:
                price = 1 + i % 3
            else:
                price = i % 5                    # 0 = none, then $ to $$$$
            member = 1 if i % 3 == 0 else (2 if i % 11 == 5 else 0)
            description = DESCRIPTIONS[cat][i % len(DESCRIPTIONS[cat])]
            listings.append({
                "LocationID": lid, "ListingCategoryID": cat, "OpenStatusID": 1,
                "LocationName1": name, "Address1": "%d %s" % (100 + rng.below(4900), street),
                "City": "Velmora", "State": "VM",
                "Zip": "4011%d" % neighborhood if neighborhood in range(1, 10) else "40110",
                "Phone": phone, "TollFreePhone": toll_free, "GeoLatitude": lat, "GeoLongitude": lng,
                "WebsiteURL": website, "PriceRangeID": price, "NeighborhoodID": neighborhood,
                "PaymentMethods": ["Cash, Cards", "Cards only", "Cash only", ""][i % 4],
                "MembershipStatusID": member, "ShortDescription": description,
                "LongDescription": "%s has been part of %s since the river trade days." % (
                    name, NEIGHBORHOODS[neighborhood - 1] if neighborhood in range(1, 10) else "Velmora"),
            })
            table, _, count = TYPE_LISTS[cat]
            if i != 10:                          # listing 10 of each category has no choices
                links.append((table, lid, (i + cat) % count + 1))
                if (cat != 4 and i % 4 == 1) or (cat == 4 and i in (11, 12, 13)):
                    second = (i // 4 * 5 + cat + 3) % count + 1
                    if second != (i + cat) % count + 1:
                        links.append((table, lid, second))
            if cat == 1 and i != 10:
                for oid, rule in ((1, i % 4 == 1), (2, i % 6 == 2), (3, i % 2 == 0), (4, i % 5 != 0),
                                  (5, i % 7 == 3)):
                    if rule:
                        links.append(("restaurantopenfor", lid, oid))
            if cat == 2 and i != 10:
                for aid in range(1, len(AMENITIES) + 1):
                    if (i * 7 + aid * 5) % 4 == 0:
                        links.append(("accommodationamenities", lid, aid))
        # Rows the lists leave out: no name, a blank name, a closed listing.
        for lid, name, status in ((base + 90, None, 1), (base + 91, "  ", 1),
                                  (base + 92, "Former %s" % invented_word(rng), 0)):
            lat, lng = point_at(rng, rng.uniform(0.1, 0.9))
            listings.append({
                "LocationID": lid, "ListingCategoryID": cat, "OpenStatusID": status,
                "LocationName1": name, "Address1": "%d %s Street" % (100 + rng.below(900), invented_word(rng)),
                "City": "Velmora", "State": "VM", "Zip": "40111", "Phone": "(555) 555-0199",
                "TollFreePhone": "", "GeoLatitude": lat, "GeoLongitude": lng, "WebsiteURL": "",
                "PriceRangeID": 0, "NeighborhoodID": 1, "PaymentMethods": "",
                "MembershipStatusID": 0,
                "ShortDescription": "Closed for good &mdash; thank you for forty years." if status == 0 else "",
                "LongDescription": "",
            })
            table, _, count = TYPE_LISTS[cat]
            links.append((table, lid, 1))
    return listings, links


COLUMNS = ["LocationID", "ListingCategoryID", "OpenStatusID", "LocationName1", "Address1", "City",
           "State", "Zip", "Phone", "TollFreePhone", "GeoLatitude", "GeoLongitude", "WebsiteURL",
           "PriceRangeID", "NeighborhoodID", "PaymentMethods", "MembershipStatusID", "ShortDescription",
           "LongDescription"]


def lookup_sql():
    out = ["-- The choice lists of the sample guide and of generated guides: applied after",
           "-- schema.sql. Written by tools/sample-data/make_sample_data.py.", ""]

    def table(name, idcol, namecol, values):
        out.append("INSERT INTO %s (%s, %s) VALUES" % (name, idcol, namecol))
        out.append(",\n".join("  (%d, %s)" % (n + 1, sql_text(v)) for n, v in enumerate(values)) + ";")
        out.append("")

    table("listingcategories", "ListingCategoryID", "ListingCategory", LISTING_CATEGORIES)
    table("neighborhoods", "NeighborhoodID", "Neighborhood", NEIGHBORHOODS)
    table("cuisines", "CuisineID", "CuisineName", CUISINES)
    table("openfor", "OpenForID", "OpenForName", OPEN_FOR)
    table("priceranges", "PriceRangeID", "PriceRangeName", PRICE_RANGES)
    table("accommodationtypes", "AccommodationTypeID", "AccommodationType", ACCOMMODATION_TYPES)
    table("amenities", "AmenityID", "Amenity", AMENITIES)
    table("nightlifefeatures", "NightlifeFeatureID", "NightlifeFeature", NIGHTLIFE_FEATURES)
    table("attractiontypes", "AttractionTypeID", "AttractionType", ATTRACTION_TYPES)
    table("shoppingtypes", "ShoppingTypeID", "ShoppingType", SHOPPING_TYPES)
    table("tourtypes", "TourTypeID", "TourType", TOUR_TYPES)
    out.append("INSERT INTO categories (id, name) VALUES")
    out.append(",\n".join("  (%d, %s)" % (i, sql_text(n)) for i, n in EVENT_CATEGORIES) + ";")
    return "\n".join(out) + "\n"


def listings_sql(listings, links):
    out = ["-- The invented listings of Velmora, around the guide's fallback position:",
           "-- applied after schema.sql and lookups.sql. Written by",
           "-- tools/sample-data/make_sample_data.py; mytrips starts empty.", ""]
    for cat in range(1, 7):
        out.append("-- %s" % LISTING_CATEGORIES[cat - 1])
        out.append("INSERT INTO locations (%s) VALUES" % ", ".join(COLUMNS))
        rows = [row for row in listings if row["ListingCategoryID"] == cat]
        out.append(",\n".join("  (" + ", ".join(sql_text(row[c]) for c in COLUMNS) + ")" for row in rows) + ";")
        out.append("")
    tables = []
    for table, _, _ in links:
        if table not in tables:
            tables.append(table)
    idcols = {"restaurantcuisines": "CuisineID", "restaurantopenfor": "OpenForID",
              "accommodations": "AccommodationTypeID", "accommodationamenities": "AmenityID",
              "nightlifenightlifefeatures": "NightlifeFeatureID", "attractionattractiontypes": "AttractionTypeID",
              "shoppingshoppingtypes": "ShoppingTypeID", "tourtourtypes": "TourTypeID"}
    for table in tables:
        pairs = [(lid, cid) for t, lid, cid in links if t == table]
        out.append("INSERT INTO %s (LocationID, %s) VALUES" % (table, idcols[table]))
        out.append(",\n".join("  (%d, %d)" % p for p in pairs) + ";")
        out.append("")
    return "\n".join(out)


# Feeds -------------------------------------------------------------------------------


def unix(year, month, day, hour=0, minute=0, second=0):
    return calendar.timegm((year, month, day, hour, minute, second, 0, 0, 0))


def home_config():
    fields = {
        "start_date_featured": [str(unix(2026, 1, 1))],
        "end_date_featured": [str(unix(2027, 12, 31, 23, 59, 59))],
        "target_section_featured": ["1-0"],
        "target_section_1": ["1-1"],
        "target_section_2": ["2-1"],
        "target_section_3": ["4-1"],
        "target_section_4": ["0-2"],
        "target_section_5": ["3-2"],
        "target_section_6": ["things_to_do"],
        "retina_image_featured": [SITE_ADDRESS + "/images/tile-featured.png"],
        "featured_title": ["Lantern Nights in Velmora"],
    }
    for n in range(1, 7):
        fields["retina_image_%d" % n] = [SITE_ADDRESS + "/images/tile%d.png" % n]
    return {
        "status": "ok",
        "page": {
            "id": 4, "type": "page", "slug": "app-home", "title": "App Home", "content": "",
            "custom_fields": dict(sorted(fields.items())),
        },
    }


def name_of(listings, lid):
    return next(row["LocationName1"] for row in listings if row["LocationID"] == lid)


def events():
    ev = [
        (101, "2026-05-03 18:00:00", 1, "1003", "Lantern Quarter Porch Concerts", "Every porch a stage",
         "http://www.porchconcerts.example", "<p>Forty porches, forty bands &mdash; bring a chair.</p>"),
        (102, "2026-05-01", 2, "", "Saltreed Kite Day", "Kites over the levee",
         "", "Kite-making tables for children &amp; a <b>night-kite</b> parade at dusk."),
        ("103", "2026/06/14", "3", "4011", "Gumbo Cook-Off", "Thirty kitchens, one winner",
         "http://www.cookoff.example/2026", "Tasting tickets at the gate. Caf&eacute; tent open all day."),
        (104, "07/04/2026 7:30 PM", 2, "0", "River Lantern Flotilla", "Boats, lights and brass",
         "", "<p>Decorated boats drift past the wharf after sunset.</p><p>Best seats on the steps.</p>"),
        (105, "2026-09-12T19:00", 7, "3002", "Cellar Sessions", "Late jazz in the cellar",
         "http://www.cellarsessions.example", "Two sets &amp; a jam; doors at 6:30."),
        (106, "2026-10-31 20:00", 9, "6004", "Lantern Ghost Walk", "The old quarter after dark",
         "", "Meet at the fountain. <i>Lanterns provided.</i>"),
        (107, "2026-03-21", "4", "", "Printmakers' Open Studios", "Presses running all weekend",
         "http://www.openstudios.example", ""),
        ("204", "2026-08-08 10:00:00", 5, "4002", "Aquarium Night Feeding", "Watch the keepers at work",
         "", "Ticket includes a glow-stick &amp; a story hour."),
        (109, "2026-11-14", 6, "", "Levee Ten-Mile Run", "Along the river and back",
         "http://www.leveerun.example", "<b>Start:</b> 7 a.m. at the ferry landing."),
        (110, "2026-12-05 17:00", "7", "3008", "Brass Hall Winter Ball", "Dancing until late",
         "", "Black tie optional &mdash; brass band obligatory."),
        (111, "2027-02-09", 2, "1092", "Last Supper at a Closed Café", "A farewell dinner",
         "", "Held in the old dining room of a caf&eacute; that has closed its doors."),
        (112, "2027-04-17 11:00", 3, "9999", "Spice Market Fair", "Stalls from across the river",
         "http://www.spicefair.example", "Free entry."),
        (113, None, 4, "", "Sidewalk Chalk Gallery", "Dates to be announced",
         "", "Artists cover the pavement of Cobbler&#39;s Row."),
        (114, "TBA", 8, "", "Midsummer Play in the Gardens", "Bring a blanket",
         "", "An open-air comedy in three acts."),
        (115, "2026-06-01", 99, "5003", "Bookshop Crawl", "Five shops, one stamp card",
         "", "Collect all five stamps for a tote bag."),
        (116, "2026-06-01 09:00", None, "", "Sunrise Paddle", "On the bayou at dawn",
         "", ""),
        (117, "2026-07-18", "3 ", 1011, "Oyster Shucking Contest", "Speed and style",
         "http://www.shucking.example", "Heats every half hour &mdash; final at five."),
        (118, "", 1, "", "Street Band Marathon", "All day, all over town",
         "", "Follow the music."),
    ]
    out = []
    for eid, start, cat, loc, head, sub, link, body in ev:
        item = {"id": eid}
        if start is not None:
            item["start"] = start
        if cat is not None:
            item["categoryID"] = cat
        item.update({"headline": head, "subtitle": sub, "link": link, "body": body})
        item["locationID"] = str(loc) if loc is not None else ""
        out.append(item)
    return out


def deals(listings):
    offers = [
        (501, 1002, "Two Courses for One", "Order any main and the starter is on us.", "Dinner only; not with other offers.",
         "2026-01-15", "2026-12-01", "(555) 555-0150", "http://www.deals.example/501"),
        (502, 1004, "Free Dessert", "A slice of cake with every lunch.", "", "2026-02-01", "2026-12-31", "", ""),
        ("503", 2003, "Third Night Free", "Stay three nights, pay for two.", "Sunday to Thursday.",
         "2026-03-01", "2026-11-30", "1-800-555-0503", "https://www.stay.example/third-night"),
        (504, 2011, "Breakfast Included", "Room rate now includes breakfast for two.", "", "2026-01-01", "2027-01-01",
         "(555) 555-0154", ""),
        (505, "3002", "No Cover Before Nine", "Skip the cover charge on early arrival.", "Ages 21 and over.",
         "2026-04-01", "2026-12-01", "", "www.cellar.example/early"),
        (506, 4002, "Family Ticket", "Two adults and up to three children.", "Online purchase only.",
         "2026-05-01", "2026-09-30", "(555) 555-0156", "http://www.tickets.example/family"),
        (507, 5003, "10% Off First Editions", "Show this offer at the counter.", "", "2026-01-15", "2026-12-01", "", ""),
        (508, 6004, "Ghost Walk for Two", "Second ticket half price.", "Evening walks only.",
         "2026-06-01", "2026-11-01", "1-877-555-0508", "http://www.ghostwalks.example/deal"),
        (509, 1002, "Happy Hour Oysters", "Half-price oysters from four to six.", "While they last.",
         "2026-01-15", "2026-12-01", "", ""),
        (510, 1092, "Farewell Menu", "A last tasting menu.", "The listing has closed.", "2026-01-01", "2026-02-01", "", ""),
    ]
    out = []
    for oid, lid, title, details, disclaimer, start, end, phone, url in offers:
        out.append({"OfferID": oid, "OfferTitle": title, "OfferDetails": details, "Disclaimer": disclaimer,
                    "StartDate": start, "EndDate": end, "OfferPhone": phone, "URL": url,
                    "LocationID": lid, "LocationName": name_of(listings, int(lid))})
    return out


# Walking tours -------------------------------------------------------------------------

TOURS = [
    ("treme", "Lantern Quarter Heritage Walk", "Narrated by Odile Vantrasse", "0236Treme_%02d",
     [1, 2, 3, 4, 5], (0.004, 0.003)),
    ("riverfront", "Ferrowharf Riverfront Stroll", "Narrated by Jasper Quillon", "0326RiverfrontFinal_%03d",
     [1, 2, 3, 5, 7, 8], (-0.006, 0.004)),
    ("canal", "Along the Old Tow Canal", "Narrated by Mireille Dask", "Canal-6-%02d",
     [1, 2, 3, 4], (0.002, -0.007)),
    ("lgbt", "Rainbow Row Stories", "Narrated by Teo Harrowby", "LGBT-6-%d",
     [1, 2, 3, 4], (-0.003, -0.004)),
    ("citypark", "Orvane Park Oaks and Follies", "Narrated by Wren Calloway", "CP-%02d-1218",
     [1, 2, 3, 4, 5], (0.012, -0.010)),
]
# Narration files the guide fetches for each tour (every one must be on the site).
AUDIO_LISTS = {
    "treme": ["0236Treme_%02d.mp3" % n for n in range(1, 10)],
    "riverfront": ["0326RiverfrontFinal_%03d.mp3" % n for n in list(range(1, 6)) + list(range(7, 16))],
    "canal": ["Canal-6-%02d.mp3" % n for n in range(1, 15)],
    "lgbt": ["LGBT-6-%d.mp3" % n for n in range(1, 9)],
    "citypark": ["CP-%02d-1218.mp3" % n for n in range(1, 16)],
}
STOP_NAMES = ["Fountain Square", "Old Ropewalk", "Bell Foundry Yard", "Lamplighters' Hall", "Ferry Steps",
              "Weavers' Arcade", "Sugar Shed", "Heron Bridge", "Chapel of the Tides", "Market Cross",
              "Tollhouse", "Glass Conservatory", "Stone Lion Gate", "Bandstand", "Boathouse Pier"]


def tours_json():
    tours = {}
    for t, (key, title, subtitle, audio_pattern, numbers, offset) in enumerate(TOURS):
        rng = Rng(5000 + t)
        lat = CENTER_LAT + offset[0]
        lng = CENTER_LNG + offset[1]
        stops, route = [], []
        for s, number in enumerate(numbers):
            lat += rng.uniform(-0.0025, 0.0025)
            lng += rng.uniform(0.0008, 0.0030)
            if stops:
                prev = stops[-1]
                route.append({"lat": round((prev["lat"] + lat) / 2 + 0.0003, 6),
                              "lng": round((prev["lng"] + lng) / 2, 6)})
            name = STOP_NAMES[(t * 3 + s) % len(STOP_NAMES)]
            images = [{"fullsize": "%s_stop%d_full.png" % (key, s + 1),
                       "thumb": "%s_stop%d_thumb.png" % (key, s + 1),
                       "caption": "%s, seen from the %s side." % (name, ["north", "river", "garden"][s % 3])}]
            if s % 2 == 0:
                images.append({"fullsize": "%s_stop%d_detail_full.png" % (key, s + 1),
                               "thumb": "%s_stop%d_detail_thumb.png" % (key, s + 1),
                               "caption": "A detail of the %s: carved &amp; painted." % name.lower()})
            stops.append({
                "id": str(s + 1), "title": name, "address": "%d %s Street" % (10 + s * 12, invented_word(rng)),
                "lat": round(lat, 6), "lng": round(lng, 6),
                "text": "<p>Stop %d. The %s was built when the quarter was young.</p>"
                        "<p>Look up: the ironwork tells its own story.</p>" % (s + 1, name),
                "audio": audio_pattern % number,
                "images": images,
            })
            route.append({"lat": round(lat, 6), "lng": round(lng, 6)})
        tours[key] = {
            "title": title, "subtitle": subtitle, "duration": "About %d minutes" % (30 + 10 * len(stops)),
            "length": "%.1f miles" % (0.4 * len(stops)), "menu_image": "tour_thumb_%s.jpg" % subtitle.split()[-1].lower(),
            "route": route,
            "intro_text": "<p>%s. %d stops, each with a short narration.</p>"
                          "<p>Download the narration before you set off.</p>" % (title, len(stops)),
            "disclaimer": "Mind the traffic; some stops are on private steps.",
            "intro_image": "%s_intro.png" % key, "stops": stops,
        }
    return {"tours": tours}


# Pictures and sounds ---------------------------------------------------------------------


def png(width, height, color_a, color_b, stripe):
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(color_a if ((x + y) // stripe) % 2 == 0 else color_b)
        rows += bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def color(rng):
    return (40 + rng.below(200), 40 + rng.below(200), 40 + rng.below(200))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def write_json(path, value):
    write(path, json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def jpeg(width, height, color_a, color_b):
    ppm = bytearray(b"P6 %d %d 255\n" % (width, height))
    for y in range(height):
        for x in range(width):
            ppm += bytes(color_a if (x // 6 + y // 6) % 2 == 0 else color_b)
    return subprocess.run(["cjpeg", "-quality", "60", "-optimize"], input=bytes(ppm),
                          stdout=subprocess.PIPE, check=True).stdout


def mp3(seconds, frequency):
    rate = 16000
    samples = bytearray()
    for n in range(int(rate * seconds)):
        fade = min(1.0, n / 800.0, (rate * seconds - n) / 800.0)
        samples += struct.pack("<h", int(6000 * fade * math.sin(2 * math.pi * frequency * n / rate)))
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "tone.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(bytes(samples))
        out = os.path.join(folder, "tone.mp3")
        subprocess.run(["lame", "--silent", "-m", "m", "-b", "16", "--resample", "16", wav, out], check=True)
        with open(out, "rb") as f:
            return f.read()


FEATURED_PAGE = """<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>%(title)s</title></head>
<body>
<h1>%(title)s</h1>
%(body)s
</body>
</html>
"""


def main():
    media = "--media" in sys.argv[1:]
    listings, links = make_listings()
    write(os.path.join(DATA, "lookups.sql"), lookup_sql())
    write(os.path.join(DATA, "ombry.sql"), listings_sql(listings, links))

    tours = tours_json()
    write_json(os.path.join(DATA, "tours.json"), tours)
    shutil.rmtree(os.path.join(DATA, "assets"), ignore_errors=True)
    rng = Rng(77)
    for key, tour in tours["tours"].items():
        write(os.path.join(DATA, "assets", tour["intro_image"]), png(96, 64, color(rng), color(rng), 8))
        for stop in tour["stops"]:
            for image in stop["images"]:
                a, b = color(rng), color(rng)
                write(os.path.join(DATA, "assets", key, image["fullsize"]), png(120, 90, a, b, 10))
                write(os.path.join(DATA, "assets", key, image["thumb"]), png(40, 30, a, b, 5))

    write_json(os.path.join(SITE, "config", "index.json"), home_config())
    write_json(os.path.join(SITE, "appsync", "events.json"), events())
    write_json(os.path.join(SITE, "appsync", "deals-updates.php"), deals(listings))
    for n in range(1, 7):
        write(os.path.join(SITE, "images", "tile%d.png" % n), png(64, 64, color(rng), color(rng), 4 + n))
    write(os.path.join(SITE, "images", "tile-featured.png"), png(64, 64, (200, 150, 40), (60, 30, 90), 3))
    write(os.path.join(SITE, "app", "pages", "zorvex.html"), FEATURED_PAGE % {
        "title": "Lantern Nights in Velmora",
        "body": "<p>All through the autumn the old quarter hangs out its lanterns.</p>\n"
                "<p><img src=\"lanterns.png\" alt=\"Lanterns\" width=\"64\" height=\"64\"></p>\n"
                "<p><a href=\"zorvex-program.html\">See the programme</a></p>"})
    write(os.path.join(SITE, "app", "pages", "zorvex-program.html"), FEATURED_PAGE % {
        "title": "Programme",
        "body": "<ul><li>Fridays: porch concerts</li><li>Saturdays: river flotilla</li>"
                "<li>Sundays: ghost walks</li></ul>\n<p><a href=\"zorvex.html\">Back</a></p>"})
    write(os.path.join(SITE, "app", "pages", "lanterns.png"), png(64, 64, (230, 180, 60), (30, 20, 60), 6))

    if media:
        pictures = os.path.join(SITE, "images", "listings", "business")
        shutil.rmtree(pictures, ignore_errors=True)
        for row in listings:
            lid = row["LocationID"]
            if lid % 1000 in (3, 44) or lid % 1000 >= 90:   # a few listings have no picture
                continue
            prng = Rng(lid)
            write(os.path.join(pictures, "%d.jpg" % lid), jpeg(48, 36, color(prng), color(prng)))
        audio = os.path.join(SITE, "appsync", "toursaudio")
        shutil.rmtree(audio, ignore_errors=True)
        for t, (key, names) in enumerate(AUDIO_LISTS.items()):
            for n, name in enumerate(names):
                write(os.path.join(audio, name), mp3(2.0 + (n % 3), 330 + 40 * t + 10 * n))


if __name__ == "__main__":
    main()
