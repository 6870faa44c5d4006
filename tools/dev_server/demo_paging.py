"""Paging of the demo platform's admin lists: one page of rows and the meta the client pages by.
Pages are small in the modules that use it so that "Load more" shows.
"""

from demo_store import ApiError


def page_number(req):
    try:
        return max(1, int(req.query.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.") from None


def paged(rows, req, per_page, meta):
    page = page_number(req)
    last = max(1, -(-len(rows) // per_page))
    start = (page - 1) * per_page
    return {"data": rows[start:start + per_page],
            "meta": {**meta, "current_page": page, "last_page": last, "total": len(rows)}}
